#include "platform/disk/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

#include "platform/machine/dos_error.h"
#include "platform/machine/failure.h"

namespace quillmark {
namespace {

long PlainWrite(int fd, const char* data, std::size_t size) {
  return ::write(fd, data, size);
}

// The file a write really lands on: a symbolic link is followed, so that replacing the file
// keeps the link.
std::string FinalTarget(const std::string& path) {
  char buffer[PATH_MAX];
  return ::realpath(path.c_str(), buffer) ? buffer : path;
}

// A new file beside `target` that nobody else has; its mode follows the umask like any
// new file.
std::pair<HostFd, std::string> NewSibling(const std::string& target, const std::string& dosPath) {
  const std::size_t slash = target.rfind('/');
  const std::string directory = target.substr(0, slash + 1);
  for (int attempt = 0;; ++attempt) {
    const std::string name =
        directory + ".qm" + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
    HostFd fd(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd) return {std::move(fd), name};
    if (errno != EEXIST || attempt > 100) ThrowHostError(errno, dosPath);
  }
}

}  // namespace

char InputFile::ReadByte() {
  if (AtEnd()) throw Failure(DosError::InputPastEnd);
  return bytes_[position_++];
}

std::string InputFile::ReadLine() {
  if (AtEnd()) throw Failure(DosError::InputPastEnd);
  const std::size_t end = bytes_.find_first_of("\r\n", position_);
  std::string line = bytes_.substr(position_, end - position_);
  position_ = end == std::string::npos ? bytes_.size() : end + 1;
  if (end != std::string::npos && bytes_[end] == '\r' && position_ < bytes_.size() &&
      bytes_[position_] == '\n') {
    ++position_;
  }
  return line;
}

OutputFile::OutputFile(HostFd fd, std::string target, std::string temporary, HostWriteCall write)
    : fd_(std::move(fd)),
      target_(std::move(target)),
      temporary_(std::move(temporary)),
      write_(std::move(write)) {}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd_(std::move(other.fd_)),
      target_(std::move(other.target_)),
      temporary_(std::exchange(other.temporary_, {})),
      write_(std::move(other.write_)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    Discard();
    fd_ = std::move(other.fd_);
    target_ = std::move(other.target_);
    temporary_ = std::exchange(other.temporary_, {});
    write_ = std::move(other.write_);
  }
  return *this;
}

OutputFile::~OutputFile() {
  Discard();
}

void OutputFile::Discard() {
  fd_.Close();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

void OutputFile::Write(std::string_view bytes) {
  if (!fd_) throw Failure(DosError::BadFileNameOrNumber);
  if (const int error = WriteAll(fd_.get(), bytes, write_)) {
    Discard();
    ThrowHostError(error == kWriteTookNothing ? ENOSPC : error);
  }
}

void OutputFile::Close() {
  if (!fd_) throw Failure(DosError::BadFileNameOrNumber);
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

DosFiles::DosFiles(const Drives& drives, HostWriteCall write)
    : drives_(drives), write_(write ? std::move(write) : HostWriteCall(PlainWrite)) {}

InputFile DosFiles::OpenInput(std::string_view dosPath) const {
  return InputFile(ReadWholeFile(dosPath));
}

std::string DosFiles::ReadWholeFile(std::string_view dosPath) const {
  const std::string path(dosPath);
  try {
    const DosLocation location = drives_.Locate(dosPath);
    const OpenedDrive opened = drives_.Open(location.drive);
    return opened.volume->ReadFile(opened.Names(location.path));
  } catch (const Failure& failure) {
    throw failure.At(path);
  }
}

OutputFile DosFiles::Create(std::string_view dosPath) const {
  const std::string path(dosPath);
  try {
    const DosLocation location = drives_.Locate(dosPath);
    const OpenedDrive opened = drives_.Open(location.drive);
    if (!opened.host) throw Failure(DosError::PermissionDenied);
    const std::string target = FinalTarget(opened.host->HostPathForCreate(location.path));
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
      throw Failure(DosError::PathFileAccessError);
    if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      HostFd fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC));
      if (!fd) ThrowHostError(errno);
      return OutputFile(std::move(fd), target, {}, write_);
    }
    auto [fd, temporary] = NewSibling(target, path);
    return OutputFile(std::move(fd), target, std::move(temporary), write_);
  } catch (const Failure& failure) {
    throw failure.At(path);
  }
}

void DosFiles::WriteWholeFile(std::string_view dosPath, std::string_view bytes) const {
  OutputFile file = Create(dosPath);
  try {
    file.Write(bytes);
    file.Close();
  } catch (const Failure& failure) {
    throw failure.At(std::string(dosPath));
  }
}

}  // namespace quillmark
