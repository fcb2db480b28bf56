#include "platform/machine/host_fd.h"

#include <unistd.h>

#include <cerrno>

#include "platform/machine/dos_error.h"

namespace quillmark {

HostFd& HostFd::operator=(HostFd&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

HostFd::~HostFd() {
  Close();
}

int HostFd::Close() {
  if (fd_ < 0) return 0;
  return ::close(std::exchange(fd_, -1));
}

std::uint64_t ReadEach(int fd, const std::string& path,
                       const std::function<void(std::span<const std::uint8_t>)>& take) {
  std::uint64_t count = 0;
  std::uint8_t buffer[65536];
  for (;;) {
    const ssize_t got = RetryInterrupted([&] { return ::read(fd, buffer, sizeof buffer); });
    if (got == 0) return count;
    if (got < 0) ThrowHostError(errno, path);
    take({buffer, static_cast<std::size_t>(got)});
    count += static_cast<std::uint64_t>(got);
  }
}

std::string ReadAll(int fd, const std::string& path) {
  std::string bytes;
  ReadEach(fd, path,
           [&](std::span<const std::uint8_t> piece) { bytes.append(piece.begin(), piece.end()); });
  return bytes;
}

}  // namespace quillmark
