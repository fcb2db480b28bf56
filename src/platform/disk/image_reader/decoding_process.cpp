#include "platform/disk/image_reader/decoding_process.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <vector>

#include "platform/machine/failure.h"
#include "platform/machine/host_fd.h"

namespace quillmark {
namespace {

constexpr unsigned kDecodeSeconds = 10;
constexpr std::size_t kCopyChunkBytes = 1024 * 1024;

}  // namespace

std::string WholeFile(SectorSource& file, std::size_t limit) {
  std::string bytes;
  std::vector<std::uint8_t> chunk(64 * 1024);
  while (std::size_t got = file.ReadAt(bytes.size(), chunk)) {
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
    for (int signal = 1; signal < NSIG; ++signal) ::signal(signal, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::alarm(kDecodeSeconds);
    ::_exit(body());
  }
  int status = 0;
  if (RetryInterrupted([&] { return ::waitpid(child, &status, 0); }) < 0)
    throw Failure(DosError::DeviceIoError);
  return status;
}

}  // namespace quillmark
