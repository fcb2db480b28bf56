#include "platform/disk/fat/sector_source.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/machine/failure.h"

namespace quillmark {
namespace {

DosError OpenError(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return DosError::PermissionDenied;
    case EIO:
      return DosError::DeviceIoError;
    default:  // missing, no medium in the drive (ENOMEDIUM, ENXIO), not a path at all
      return DosError::DiskNotReady;
  }
}

// A read that fails for any other reason than the medium (a directory given as an image, say)
// means there is no readable FAT volume there.
DosError ReadError(int error) {
  switch (error) {
    case EIO:
      return DosError::DeviceIoError;
    case ENOMEDIUM:
    case ENXIO:
      return DosError::DiskNotReady;
    default:
      return DosError::DiskMediaError;
  }
}

class FileSectors : public SectorSource {
 public:
  explicit FileSectors(int fd) : fd_(fd) {}
  ~FileSectors() override { ::close(fd_); }
  FileSectors(const FileSectors&) = delete;
  FileSectors& operator=(const FileSectors&) = delete;

  std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) override {
    std::size_t done = 0;
    while (done < buffer.size()) {
      ssize_t got = ::pread(fd_, buffer.data() + done, buffer.size() - done,
                            static_cast<off_t>(offset + done));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) throw Failure(ReadError(errno));
      if (got == 0) break;
      done += static_cast<std::size_t>(got);
    }
    return done;
  }

 private:
  int fd_;
};

class MemorySource : public SectorSource {
 public:
  explicit MemorySource(std::string_view image) : image_(image) {}

  std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) override {
    if (offset >= image_.size()) return 0;
    std::size_t count = std::min<std::uint64_t>(buffer.size(), image_.size() - offset);
    std::memcpy(buffer.data(), image_.data() + offset, count);
    return count;
  }

 private:
  std::string_view image_;
};

}  // namespace

std::unique_ptr<SectorSource> OpenSectorFile(const std::string& hostPath) {
  int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw Failure(OpenError(errno));
  return std::make_unique<FileSectors>(fd);
}

std::unique_ptr<SectorSource> MemorySectors(std::string_view image) {
  return std::make_unique<MemorySource>(image);
}

}  // namespace quillmark
