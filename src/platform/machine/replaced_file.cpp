#include "platform/machine/replaced_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <tuple>
#include <utility>

#include "platform/machine/dos_error.h"

namespace quillmark {
namespace {

// The file a write really lands on: a symbolic link is followed, so that replacing the file
// keeps the link.
std::string FinalTarget(const std::string& path) {
  char buffer[PATH_MAX];
  return ::realpath(path.c_str(), buffer) ? buffer : path;
}

// A new file beside `target` that nobody else has; its mode follows the umask like any
// new file.
std::pair<HostFd, std::string> NewSibling(const std::string& target) {
  const std::size_t slash = target.rfind('/');
  const std::string directory = target.substr(0, slash + 1);
  for (int attempt = 0;; ++attempt) {
    const std::string name =
        directory + ".qm" + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
    HostFd fd(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd) return {std::move(fd), name};
    if (errno != EEXIST || attempt > 100) ThrowHostError(errno);
  }
}

}  // namespace

ReplacedFile::ReplacedFile(const std::string& path) : target_(FinalTarget(path)) {
  struct stat st {};
  if (::stat(target_.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    throw Failure(DosError::PathFileAccessError);
  }
  if (::stat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    fd_ = HostFd(::open(target_.c_str(), O_WRONLY | O_CLOEXEC));
    if (!fd_) ThrowHostError(errno);
    return;
  }
  std::tie(fd_, temporary_) = NewSibling(target_);
}

ReplacedFile::ReplacedFile(ReplacedFile&& other) noexcept
    : fd_(std::move(other.fd_)),
      target_(std::move(other.target_)),
      temporary_(std::exchange(other.temporary_, {})) {}

ReplacedFile& ReplacedFile::operator=(ReplacedFile&& other) noexcept {
  if (this != &other) {
    Discard();
    fd_ = std::move(other.fd_);
    target_ = std::move(other.target_);
    temporary_ = std::exchange(other.temporary_, {});
  }
  return *this;
}

void ReplacedFile::Discard() {
  fd_.Close();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

void ReplacedFile::Write(std::string_view bytes) {
  if (const int error = WriteAll(fd_.get(), bytes)) {
    Discard();
    ThrowHostError(error == kWriteTookNothing ? ENOSPC : error);
  }
}

void ReplacedFile::Commit() {
  if (temporary_.empty()) {
    if (fd_.Close() != 0) ThrowHostError(errno);
    return;
  }
  struct stat old {};
  if (::stat(target_.c_str(), &old) == 0) ::fchmod(fd_.get(), old.st_mode & 07777);
  if (::fsync(fd_.get()) != 0 || fd_.Close() != 0 ||
      ::rename(temporary_.c_str(), target_.c_str()) != 0) {
    const int error = errno;
    Discard();
    ThrowHostError(error);
  }
  temporary_.clear();
}

}  // namespace quillmark
