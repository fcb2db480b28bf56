/*
 * Puts a file's bytes into anonymous memory files and runs decoders on them in child processes
 * under a time limit. A memory file is filled first and sealed after, since sealing ends all
 * writing. A forked body is stopped by its own alarm, while a spawned program is timed by the
 * parent; in both cases the child is then reaped for its wait status.
 */
#include "platform/disk/image_reader/decoding_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <vector>

#include "platform/machine/failure.h"
#include "platform/machine/host_fd.h"
#include "platform/machine/start_program.h"

namespace quillmark {
namespace {

constexpr unsigned kDecodeSeconds = 10;
constexpr std::size_t kCopyChunkBytes = 1024 * 1024;

void Reap(pid_t child, int& status) {
  if (RetryInterrupted([&] { return ::waitpid(child, &status, 0); }) < 0)
    throw Failure(DosError::DeviceIoError);
}

// Waits for `child` to end within kDecodeSeconds, and kills it when it does not. (pidfd_open
// is called through syscall: the C library's own header for it declares no C linkage.)
void EndInTime(pid_t child) {
  // The descriptor turns readable when the child ends, without collecting it. The pid therefore
  // stays taken until Reap, and the kill below cannot reach a stranger's process.
  const HostFd ended(static_cast<int>(::syscall(SYS_pidfd_open, child, 0)));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kDecodeSeconds);
  while (ended) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd end{ended.get(), POLLIN, 0};
    const int ready = left.count() > 0 ? ::poll(&end, 1, static_cast<int>(left.count())) : 0;
    if (ready > 0) return;
    if (ready < 0 && errno == EINTR) continue;
    break;
  }
  ::kill(child, SIGKILL);
}

}  // namespace

std::string WholeFile(SectorSource& file, std::size_t limit) {
  std::string bytes;
  std::vector<std::uint8_t> chunk(64 * 1024);
  while (std::size_t got = file.ReadAt(bytes.size(), chunk)) {
    // Checked before appending: with a limit of 100, 60 bytes held and 50 read make 110 and throw,
    // while exactly 100 pass.
    if (bytes.size() + got > limit) throw Failure(DosError::DiskMediaError);
    bytes.append(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
  }
  return bytes;
}

HostFd MemoryFile() {
  HostFd file(::memfd_create("quillmark-image", MFD_CLOEXEC | MFD_ALLOW_SEALING));
  if (!file) throw Failure(DosError::DeviceIoError);
  return file;
}

// The offset belongs to the open file, not to the descriptor, so a child given this file would
// start reading where the last write stopped if it were not turned back.
void Seal(const HostFd& file) {
  if (::fcntl(file.get(), F_ADD_SEALS, F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL) !=
          0 ||
      ::lseek(file.get(), 0, SEEK_SET) != 0) {
    throw Failure(DosError::DeviceIoError);
  }
}

HostFd SealedCopy(SectorSource& file, std::size_t limit) {
  HostFd copy = MemoryFile();
  std::vector<std::uint8_t> chunk(kCopyChunkBytes);
  std::uint64_t copied = 0;
  while (std::size_t got = file.ReadAt(copied, chunk)) {
    copied += got;
    if (copied > limit) throw Failure(DosError::DiskMediaError);
    if (WriteAll(copy.get(), {reinterpret_cast<const char*>(chunk.data()), got}) != 0) {
      throw Failure(DosError::DeviceIoError);
    }
  }
  Seal(copy);
  return copy;
}

HostFd SealedMemoryFile(std::string_view bytes) {
  return SealedCopy(*MemorySectors(bytes), bytes.size());
}

int RunApart(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child < 0) throw Failure(DosError::DeviceIoError);
  if (child == 0) {
    // The signals that cannot be changed, such as SIGKILL, just make the call fail, which does no
    // harm.
    for (int signal = 1; signal < NSIG; ++signal) ::signal(signal, SIG_DFL);
    // The mask is emptied before the alarm is set, because an inherited block on SIGALRM would
    // hold it back. The alarm outlasts an exec, and _exit keeps the child from running the
    // parent's exit handlers.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::alarm(kDecodeSeconds);
    ::_exit(body());
  }
  int status = 0;
  Reap(child, status);
  return status;
}

// The caller owns the returned process and must wait for it, or it stays a zombie.
pid_t SpawnApart(const std::vector<std::string>& arguments, int input, int output, int errors) {
  const StartedProgram started = StartProgram(arguments, {input, output, errors}, false);
  return started.error == 0 ? started.pid : -1;
}

int RunProgramApart(const std::string& path, int input, int output, int errors) {
  const pid_t child = SpawnApart({path}, input, output, errors);
  if (child < 0) return kNotStarted;
  EndInTime(child);
  int status = 0;
  // Needed after a kill too: the status then shows a signal, not an exit code.
  Reap(child, status);
  return status;
}

}  // namespace quillmark
