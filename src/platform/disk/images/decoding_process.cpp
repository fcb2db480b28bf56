/*
 * Prepares a decoder's input in memory and runs the decoder in a child process. WholeFile collects
 * the bytes under a limit, SealedMemoryFile turns them into a descriptor the child inherits, and
 * RunApart waits for the child. RunApart passes the raw wait status back, so its caller must tell
 * an exit from a death by signal.
 */
#include "platform/disk/images/decoding_process.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <vector>

#include "platform/machine/failure.h"

namespace quillmark {
namespace {

constexpr unsigned kDecodeSeconds = 10;

HostFd MemoryFile(unsigned flags) {
  HostFd file(::memfd_create("quillmark-image", MFD_CLOEXEC | flags));
  if (!file) throw Failure(DosError::DeviceIoError);
  return file;
}

}  // namespace

std::string WholeFile(SectorSource& file, std::size_t limit) {
  std::string bytes;
  std::vector<std::uint8_t> chunk(64 * 1024);
  while (std::size_t got = file.ReadAt(bytes.size(), chunk)) {
    // Tested before appending, so bytes never outgrows limit; exactly limit bytes still pass.
    if (bytes.size() + got > limit) throw Failure(DosError::DiskMediaError);
    bytes.append(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
  }
  return bytes;
}

HostFd MemoryFile() {
  return MemoryFile(0);
}

HostFd SealedMemoryFile(std::string_view bytes) {
  HostFd file = MemoryFile(MFD_ALLOW_SEALING);
  // The seals follow the write, which F_SEAL_WRITE would refuse; the rewind is needed because
  // writing leaves the offset at the end.
  if (WriteAll(file.get(), bytes) != 0 ||
      ::fcntl(file.get(), F_ADD_SEALS, F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL) !=
          0 ||
      ::lseek(file.get(), 0, SEEK_SET) != 0) {
    throw Failure(DosError::DeviceIoError);
  }
  return file;
}

int RunApart(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child < 0) throw Failure(DosError::DeviceIoError);
  if (child == 0) {
    for (int signal = 1; signal < NSIG; ++signal) ::signal(signal, SIG_DFL);
    // A signal mask survives fork and exec, so an inherited block on SIGALRM would keep the alarm
    // from ending the child.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::alarm(kDecodeSeconds);
    ::_exit(body());
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) throw Failure(DosError::DeviceIoError);
  }
  return status;
}

}  // namespace quillmark
