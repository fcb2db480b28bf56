#pragma once
#include <string>
#include <utility>

namespace quillmark {

// An open host file descriptor, closed when the owner goes.
class HostFd {
 public:
  HostFd() = default;
  explicit HostFd(int fd) : fd_(fd) {}
  HostFd(HostFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  HostFd& operator=(HostFd&& other) noexcept;
  HostFd(const HostFd&) = delete;
  HostFd& operator=(const HostFd&) = delete;
  ~HostFd();

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  // Closes now and reports what close(2) said (0, or -1 with errno set).
  int Close();

 private:
  int fd_ = -1;
};

// Everything that is left to read from `fd`. Throws the Failure of a failed read (57 for an
// I/O error, 75 for a directory), naming `path`.
std::string ReadAll(int fd, const std::string& path);

}  // namespace quillmark
