#include "platform/disk/fat/sector_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/disk/image_reader/image_sectors.h"
#include "platform/machine/failure.h"
#include "platform/machine/host_fd.h"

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

// A FIFO, a socket, a terminal or another character device holds no disk, and waits in
// open() or read() for a writer that may never come: a drive that is one is not ready.
bool CanHoldADisk(mode_t mode) {
  return !S_ISFIFO(mode) && !S_ISSOCK(mode) && !S_ISCHR(mode);
}

class FileSectors : public SectorSource {
 public:
  explicit FileSectors(HostFd fd) : fd_(std::move(fd)) {}

  std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) override {
    std::size_t done = 0;
    while (done < buffer.size()) {
      const ssize_t got = RetryInterrupted([&] {
        return ::pread(fd_.get(), buffer.data() + done, buffer.size() - done,
                       static_cast<off_t>(offset + done));
      });
      if (got < 0) throw Failure(ReadError(errno));
      if (got == 0) break;
      done += static_cast<std::size_t>(got);
    }
    return done;
  }

  int HostFile() const override { return fd_.get(); }

 private:
  HostFd fd_;
};

class MemorySource : public SectorSource {
 public:
  explicit MemorySource(std::string_view image) : image_(image) {}
  explicit MemorySource(std::string&& image) : held_(std::move(image)), image_(held_) {}
  MemorySource(const MemorySource&) = delete;  // image_ may view held_
  MemorySource& operator=(const MemorySource&) = delete;

  std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) override {
    if (offset >= image_.size()) return 0;
    std::size_t count = std::min<std::uint64_t>(buffer.size(), image_.size() - offset);
    std::memcpy(buffer.data(), image_.data() + offset, count);
    return count;
  }

 private:
  std::string held_;
  std::string_view image_;
};

}  // namespace

OpenedDiskFile OpenDiskFile(const std::string& hostPath) {
  struct stat st {};
  if (::stat(hostPath.c_str(), &st) != 0) throw Failure(OpenError(errno));
  if (!CanHoldADisk(st.st_mode)) throw Failure(DosError::DiskNotReady);
  // Opened without waiting, so that what has turned into a FIFO since the look above cannot
  // hold the program up either. A block device is opened as it always was: asked not to
  // wait, an empty floppy drive or card reader opens all the same and no longer reads as
  // not ready.
  const int wait = S_ISBLK(st.st_mode) ? 0 : O_NONBLOCK;
  HostFd fd(::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | wait));
  if (!fd) throw Failure(OpenError(errno));
  if (::fstat(fd.get(), &st) != 0 || !CanHoldADisk(st.st_mode)) {
    throw Failure(DosError::DiskNotReady);
  }
  return {std::move(fd), S_ISBLK(st.st_mode)};
}

std::unique_ptr<SectorSource> OpenSectorFile(const std::string& hostPath) {
  OpenedDiskFile opened = OpenDiskFile(hostPath);
  auto sectors = std::make_unique<FileSectors>(std::move(opened.fd));
  // A drive's medium is a disk's own sectors; only a file may hold a copier's container or
  // an archive.
  if (opened.blockDevice) return sectors;
  return ImageSectors(std::move(sectors));
}

std::unique_ptr<SectorSource> DescriptorSectors(HostFd fd) {
  return std::make_unique<FileSectors>(std::move(fd));
}

std::unique_ptr<SectorSource> MemorySectors(std::string_view image) {
  return std::make_unique<MemorySource>(image);
}

std::unique_ptr<SectorSource> HeldSectors(std::string image) {
  return std::make_unique<MemorySource>(std::move(image));
}

}  // namespace quillmark
