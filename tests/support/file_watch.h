#pragma once
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <string>

namespace quillmark::testing {

// What the kernel saw done to one file: how often it was opened, and whether it was written
// or opened for writing. The closes are watched too: the kernel merges an event into the one
// before it when both are the same, and a close stands between two opens.
class FileWatch {
 public:
  explicit FileWatch(const std::string& path) : fd_(::inotify_init1(IN_NONBLOCK)) {
    EXPECT_GE(::inotify_add_watch(fd_, path.c_str(), IN_OPEN | IN_CLOSE | IN_MODIFY), 0);
  }
  ~FileWatch() { ::close(fd_); }
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

  struct Seen {
    int opens = 0;
    bool written = false;
  };
  Seen Events() const {
    Seen seen;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t got; (got = ::read(fd_, buffer, sizeof buffer)) > 0;) {
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->mask & IN_OPEN) ++seen.opens;
        if (event->mask & (IN_MODIFY | IN_CLOSE_WRITE)) seen.written = true;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return seen;
  }

 private:
  int fd_;
};

}  // namespace quillmark::testing
