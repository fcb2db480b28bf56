/*
 * Reads a volume's sectors through a source and keeps them in a map by sector number, so that a
 * kept sector is not read again. ReadBytes works on medium offsets and serves before the sector
 * size is known; SetVolume must come before the calls that take sector numbers, which need its
 * base and size. Load and Sectors fill the map, while Passing and PassInto use what it holds but
 * add nothing to it. All reads end in ReadInto, which counts the bytes and refuses a short read.
 */
#include "platform/disk/fat/sector_cache.h"

#include <algorithm>

#include "platform/machine/failure.h"

namespace quillmark {

SectorCache::SectorCache(SectorSource& source) : source_(source) {}

std::vector<std::uint8_t> SectorCache::ReadBytes(std::uint64_t offset, std::size_t length) {
  std::vector<std::uint8_t> bytes(length);
  ReadInto(offset, bytes);
  return bytes;
}

void SectorCache::ReadInto(std::uint64_t offset, std::span<std::uint8_t> bytes) {
  const std::size_t got = source_.ReadAt(offset, bytes);
  // Counted before the check, so the bytes of a read that falls short are included.
  bytesRead_ += got;
  // The image or disk ends inside the volume.
  if (got != bytes.size()) throw Failure(DosError::DiskMediaError);
}

void SectorCache::SetVolume(std::uint64_t base, std::uint32_t bytesPerSector,
                            std::span<const std::uint8_t> known) {
  base_ = base;
  sectorSize_ = bytesPerSector;
  // Keeps whole sectors only: 1024 known bytes make two sectors of 512, and a remainder is left to
  // be read later. The sector size must not be zero, or the loop would not end.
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
  // The span stays valid while the cache lives: entries are not erased or changed, and a growing
  // map does not move them.
  return found->second;
}

void SectorCache::Load(std::uint64_t first, std::uint64_t count) {
  const std::uint64_t end = first + count;
  for (std::uint64_t n = first; n < end;) {
    if (sectors_.contains(n)) {
      ++n;
      continue;
    }
    std::uint64_t runEnd = n + 1;
    while (runEnd < end && !sectors_.contains(runEnd)) ++runEnd;
    // With sector 12 kept, loading 10 to 15 takes two reads, 10 to 11 and 13 to 15. A read that
    // throws keeps nothing of its own run, but earlier runs stay.
    std::vector<std::uint8_t> run = ReadBytes(base_ + n * sectorSize_, (runEnd - n) * sectorSize_);
    for (auto at = run.begin(); n < runEnd; ++n, at += sectorSize_) {
      sectors_.emplace(n, std::vector<std::uint8_t>(at, at + sectorSize_));
    }
  }
}

std::vector<std::uint8_t> SectorCache::Sectors(std::uint64_t first, std::uint64_t count) {
  Load(first, count);
  std::vector<std::uint8_t> bytes;
  bytes.reserve(count * sectorSize_);
  for (std::uint64_t n = first; n < first + count; ++n) {
    // Load has put every sector of the range in the map or thrown, so the lookup cannot miss.
    std::span<const std::uint8_t> sector = sectors_.find(n)->second;
    bytes.insert(bytes.end(), sector.begin(), sector.end());
  }
  return bytes;
}

std::vector<std::uint8_t> SectorCache::Passing(std::uint64_t first, std::uint64_t count) {
  std::vector<std::uint8_t> bytes(count * sectorSize_);
  PassInto(first, count, bytes);
  return bytes;
}

void SectorCache::PassInto(std::uint64_t first, std::uint64_t count,
                           std::span<std::uint8_t> bytes) {
  const std::uint64_t end = first + count;
  auto to = bytes.begin();
  for (std::uint64_t n = first; n < end;) {
    if (const auto kept = sectors_.find(n); kept != sectors_.end()) {
      to = std::copy(kept->second.begin(), kept->second.end(), to);
      ++n;
      continue;
    }
    std::uint64_t runEnd = n + 1;
    while (runEnd < end && !sectors_.contains(runEnd)) ++runEnd;
    const std::size_t length = (runEnd - n) * sectorSize_;
    // Reads straight into the caller's buffer, which must have room for all the sectors; after a
    // throw it may be partly filled.
    ReadInto(base_ + n * sectorSize_, {&*to, length});
    to += static_cast<std::ptrdiff_t>(length);
    n = runEnd;
  }
}

}  // namespace quillmark
