#include "platform/machine/replaced_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>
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

// Whether a file name is that of a temporary file NewSibling makes: ".qm", the process id,
// "-", the attempt, ".tmp".
bool NamesTemporary(std::string_view name) {
  constexpr std::string_view kStart = ".qm", kEnd = ".tmp";
  if (!name.starts_with(kStart) || !name.ends_with(kEnd)) return false;
  const std::string_view middle = name.substr(kStart.size(), name.size() - 7);
  const std::size_t dash = middle.find('-');
  const auto digits = [](std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
  };
  return dash != std::string_view::npos && digits(middle.substr(0, dash)) &&
         digits(middle.substr(dash + 1));
}

// Removes the temporary files in `directory` that no write holds any longer: a write holds a
// lock on its temporary file until it is renamed, and a killed one lets go of it (the kernel
// drops the locks of a process that is gone), so a file whose lock can be taken was left by a
// write that will never finish.
void RemoveAbandonedTemporaries(const std::string& directory) {
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    if (!NamesTemporary(entry->d_name)) continue;
    const std::string path = directory + entry->d_name;
    const HostFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
    struct stat held {
    }, named{};
    // Only the file that was locked, should another write have put a new one under its name.
    if (::fstat(fd.get(), &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
        held.st_ino == named.st_ino && held.st_dev == named.st_dev) {
      ::unlink(path.c_str());
    }
  }
  ::closedir(dir);
}

// A new file beside `target` that nobody else has, locked while it is written (see
// RemoveAbandonedTemporaries, which runs first); its mode follows the umask like any new file.
std::pair<HostFd, std::string> NewSibling(const std::string& target) {
  const std::size_t slash = target.rfind('/');
  const std::string directory = target.substr(0, slash + 1);
  RemoveAbandonedTemporaries(directory);
  for (int attempt = 0;; ++attempt) {
    const std::string name =
        directory + ".qm" + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
    HostFd fd(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!fd && (errno != EEXIST || attempt > 100)) ThrowHostError(errno);
    if (!fd) continue;
    // Where the file system has no locks the file is written unlocked; it is never taken for
    // abandoned there either.
    if (::flock(fd.get(), LOCK_EX) != 0) return {std::move(fd), name};
    // Another write may have taken it for abandoned between its creation and the lock: it is
    // gone then, and another name is tried.
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || st.st_nlink > 0) return {std::move(fd), name};
    if (attempt > 100) ThrowHostError(EEXIST);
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
