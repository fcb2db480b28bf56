#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk/fat/sector_source.h"
#include "platform/machine/host_fd.h"

namespace quillmark {

// quillmark-unpack hands the disk it decoded to the program on its standard output, a file in
// memory, written as the disk unpacks: the disk's bytes from the file's start, so that the
// program maps them where they lie; one byte per sector, 1 where the copier recorded the
// sector as unreadable; then the sector size and the count of the disk's bytes, each a
// uint32_t in the machine's own order. Nothing before the disk's last byte needs to be known
// before its first is written.
class DiskHandover {
 public:
  explicit DiskHandover(int output) : output_(output) {}

  // Writes the next bytes of the disk. Throws Failure 57 when they cannot be written.
  void Append(std::string_view bytes);
  // The count of the disk's bytes written so far.
  std::uint64_t size() const { return size_; }
  // Ends the disk: which of its sectors of `sectorBytes` are unreadable (none where
  // `unreadable` is empty), and the sizes. Throws Failure 57 when they cannot be written.
  void Finish(std::uint32_t sectorBytes, const std::vector<bool>& unreadable);

 private:
  int output_;
  std::uint64_t size_ = 0;
};

// The disk handed over in `handed`, a sealed file in memory, mapped rather than copied; a read
// that meets an unreadable sector throws Failure 57, as the drive the copier read would have.
// Throws Failure 72 when `handed` is not a disk handed over so, or holds more than the largest
// disk read (kLargestImageBytes).
std::unique_ptr<SectorSource> ReceivedSectors(const HostFd& handed);

}  // namespace quillmark
