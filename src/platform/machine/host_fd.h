#pragma once
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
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

// Everything that is left to read from `fd`, handed to `take` a buffer at a time; returns the
// count of bytes. Throws as ReadAll does.
std::uint64_t ReadEach(int fd, const std::string& path,
                       const std::function<void(std::span<const std::uint8_t>)>& take);

// Everything that is left to read from `fd`. Throws the Failure of a failed read (57 for an
// I/O error, 75 for a directory), naming `path`.
std::string ReadAll(int fd, const std::string& path);

// Calls `call` (a system call's contract: negative with errno set when it fails) until it does
// anything but fail with EINTR, and returns what it returned last: a signal caught while a call
// waits interrupts the call, not what the caller waits for. Calls nothing else, so a signal
// handler may use it.
template <typename Call>
auto RetryInterrupted(Call&& call) {
  for (;;) {
    const auto result = call();
    if (result >= 0 || errno != EINTR) return result;
  }
}

// What stopped WriteAll short: a write(2) that took no bytes at all, as a full disk does.
constexpr int kWriteTookNothing = -1;

// Writes all of `bytes` to `fd` through `write` (write(2)'s contract: the count written, or -1
// with errno set), going on after a short write and again after an interrupted one. Returns
// 0 when every byte is written, else the errno of the write that failed or
// kWriteTookNothing. With write(2) itself it calls nothing else, so a signal handler may use
// it.
template <typename WriteCall>
int WriteAll(int fd, std::string_view bytes, WriteCall&& write) {
  while (!bytes.empty()) {
    const auto written = RetryInterrupted([&] { return write(fd, bytes.data(), bytes.size()); });
    if (written < 0) return errno;
    if (written == 0) return kWriteTookNothing;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

inline int WriteAll(int fd, std::string_view bytes) {
  return WriteAll(fd, bytes, ::write);
}

}  // namespace quillmark
