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

std::vector<std::uint8_t> SectorCache::Sectors(std::uint64_t first, std::uint64_t count) {
  const std::uint64_t end = first + count;
  for (std::uint64_t n = first; n < end;) {
    if (sectors_.contains(n)) {
      ++n;
      continue;
    }
    std::uint64_t runEnd = n + 1;
    while (runEnd < end && !sectors_.contains(runEnd)) ++runEnd;
    std::vector<std::uint8_t> run = ReadBytes(base_ + n * sectorSize_, (runEnd - n) * sectorSize_);
    for (auto at = run.begin(); n < runEnd; ++n, at += sectorSize_) {
      sectors_.emplace(n, std::vector<std::uint8_t>(at, at + sectorSize_));
    }
  }
  std::vector<std::uint8_t> bytes;
  bytes.reserve(count * sectorSize_);
  for (std::uint64_t n = first; n < end; ++n) {
    std::span<const std::uint8_t> sector = sectors_.find(n)->second;
    bytes.insert(bytes.end(), sector.begin(), sector.end());
  }
  return bytes;
}

std::vector<std::uint8_t> SectorCache::Passing(std::uint64_t first, std::uint64_t count) {
  const std::uint64_t end = first + count;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(count * sectorSize_);
  for (std::uint64_t n = first; n < end;) {
    if (const auto kept = sectors_.find(n); kept != sectors_.end()) {
      bytes.insert(bytes.end(), kept->second.begin(), kept->second.end());
      ++n;
      continue;
    }
    std::uint64_t runEnd = n + 1;
    while (runEnd < end && !sectors_.contains(runEnd)) ++runEnd;
    const std::vector<std::uint8_t> run =
        ReadBytes(base_ + n * sectorSize_, (runEnd - n) * sectorSize_);
    bytes.insert(bytes.end(), run.begin(), run.end());
    n = runEnd;
  }
  return bytes;
}

}  // namespace quillmark
