#include "platform/disk/fat/sector_cache.h"

#include "platform/machine/failure.h"

namespace quillmark {

SectorCache::SectorCache(SectorSource& source) : source_(source) {}

std::vector<std::uint8_t> SectorCache::ReadBytes(std::uint64_t offset, std::size_t length) {
  std::vector<std::uint8_t> bytes(length);
  std::size_t got = source_.ReadAt(offset, bytes);
  bytesRead_ += got;
  // The image or disk ends inside the volume.
  if (got != length) throw Failure(DosError::DiskMediaError);
  return bytes;
}

void SectorCache::SetVolume(std::uint64_t base, std::uint32_t bytesPerSector,
                            std::span<const std::uint8_t> known) {
  base_ = base;
  sectorSize_ = bytesPerSector;
  for (std::uint64_t n = 0; (n + 1) * bytesPerSector <= known.size(); ++n) {
    auto first = known.begin() + static_cast<std::ptrdiff_t>(n * bytesPerSector);
    sectors_.emplace(n, std::vector<std::uint8_t>(first, first + bytesPerSector));
  }
}

std::span<const std::uint8_t> SectorCache::Sector(std::uint64_t number) {
  auto found = sectors_.find(number);
  if (found == sectors_.end()) {
    found = sectors_.emplace(number, ReadBytes(base_ + number * sectorSize_, sectorSize_)).first;
  }
  return found->second;
}

}  // namespace quillmark
