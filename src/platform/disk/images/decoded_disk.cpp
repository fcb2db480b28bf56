/*
 * Flattens an unpacked disk into one string to pass between processes, rebuilds it on the other
 * side and serves it as a sector source. HandedOver and Received mirror each other, so a change to
 * the layout must be made in both. Received accepts only a string whose length matches its own
 * header exactly, which gives DecodedSectors the one flag per sector that ReadAt indexes.
 */
#include "platform/disk/images/decoded_disk.h"

#include <algorithm>
#include <cstring>

#include "platform/disk/images/disk_sizes.h"
#include "platform/machine/failure.h"

namespace quillmark {
namespace {

constexpr std::size_t kHeaderBytes = 2 * sizeof(std::uint32_t);

std::size_t SectorCount(std::size_t bytes, std::uint32_t sectorBytes) {
  // Rounds up so that a last sector cut short still counts: 1025 bytes in sectors of 512 give 3.
  return (bytes + sectorBytes - 1) / sectorBytes;
}

class Sectors : public SectorSource {
 public:
  explicit Sectors(DecodedDisk disk)
      : sectorBytes_(disk.sectorBytes),
        end_(disk.bytes.size()),
        unreadable_(std::move(disk.unreadable)),
        disk_(HeldSectors(std::move(disk.bytes))) {}

  std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) override {
    // Stopping at the disk's end keeps s within the flags. With 512-byte sectors, 100 bytes at
    // offset 1000 check sectors 1 and 2.
    const std::uint64_t end = std::min<std::uint64_t>(offset + buffer.size(), end_);
    for (std::uint64_t s = offset / sectorBytes_; s * sectorBytes_ < end; ++s) {
      if (unreadable_[s]) throw Failure(DosError::DeviceIoError);
    }
    return disk_->ReadAt(offset, buffer);
  }

 private:
  std::uint64_t sectorBytes_;
  // Declared before disk_, so it takes the size before the bytes are moved out.
  std::uint64_t end_;
  std::vector<bool> unreadable_;
  std::unique_ptr<SectorSource> disk_;
};

}  // namespace

std::string HandedOver(const DecodedDisk& disk) {
  const std::uint32_t header[] = {disk.sectorBytes, static_cast<std::uint32_t>(disk.bytes.size())};
  std::string handed(reinterpret_cast<const char*>(header), sizeof header);
  handed += disk.bytes;
  for (bool unreadable : disk.unreadable) handed += unreadable ? '\1' : '\0';
  return handed;
}

DecodedDisk Received(std::string_view handed) {
  std::uint32_t header[2] = {};
  if (handed.size() < kHeaderBytes) throw Failure(DosError::DiskMediaError);
  std::memcpy(header, handed.data(), kHeaderBytes);
  handed.remove_prefix(kHeaderBytes);
  DecodedDisk disk{header[0], {}, {}};
  const std::size_t bytes = header[1];
  // The zero test comes first because SectorCount divides by the sector size.
  if (disk.sectorBytes == 0 || bytes == 0 || bytes > kLargestFloppyBytes ||
      handed.size() != bytes + SectorCount(bytes, disk.sectorBytes)) {
    throw Failure(DosError::DiskMediaError);
  }
  disk.bytes = handed.substr(0, bytes);
  for (char unreadable : handed.substr(bytes)) disk.unreadable.push_back(unreadable != '\0');
  return disk;
}

std::unique_ptr<SectorSource> DecodedSectors(DecodedDisk disk) {
  return std::make_unique<Sectors>(std::move(disk));
}

}  // namespace quillmark
