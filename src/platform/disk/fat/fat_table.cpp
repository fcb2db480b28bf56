#include "platform/disk/fat/fat_table.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/disk/fat/little_endian.h"
#include "platform/machine/failure.h"

namespace quillmark {

FatTable::FatTable(SectorCache& sectors, const FatGeometry& geometry)
    : sectors_(sectors), geometry_(geometry) {}

void FatTable::FollowChain(std::uint32_t first, const std::function<bool(std::uint32_t)>& visit) {
  ChainWalk walk(*this, first);
  while (const std::optional<std::uint32_t> cluster = walk.Next()) {
    if (!visit(*cluster)) return;
  }
}

// The FAT is read a large run at a time into one buffer, which then answers every entry
// asked for: counting it touches every sector of it, and a sector kept apiece would cost a
// lookup and an allocation each (thousands on a large FAT32 volume).
std::uint32_t FatTable::FreeClusters() {
  if (free_) return *free_;
  const std::uint64_t size = sectors_.sectorSize();
  const std::uint64_t entries = std::uint64_t{geometry_.clusterCount} + 2;
  const std::uint64_t needed = (FatEnd(entries - 1) + size - 1) / size;
  const std::uint64_t runSectors = std::max<std::uint64_t>(1, kFatRunBytes / size);
  std::vector<std::uint8_t> whole(needed * size);
  for (std::uint64_t first = 0; first < needed; first += runSectors) {
    const std::uint64_t count = std::min(runSectors, needed - first);
    sectors_.PassInto(geometry_.fatStart + first, count,
                      std::span(whole).subspan(first * size, count * size));
  }
  whole_ = std::move(whole);
  free_ = FreeIn(2, entries);
  return *free_;
}

// How many of the entries of clusters `from` to `to` (not included) are free. A loop of its
// own per FAT type: on a large FAT32 volume this is most of a catalogue's work.
std::uint32_t FatTable::FreeIn(std::uint64_t from, std::uint64_t to) const {
  std::uint32_t free = 0;
  switch (geometry_.type) {
    case FatType::Fat12:
      for (std::uint64_t c = from; c < to; ++c) free += EntryIn(whole_, FatOffset(c), c) == 0;
      break;
    case FatType::Fat16:
      for (std::uint64_t c = from; c < to; ++c) free += Word(whole_, c * 2) == 0;
      break;
    case FatType::Fat32:
      for (std::uint64_t c = from; c < to; ++c)
        free += (DoubleWord(whole_, c * 4) & 0x0FFFFFFF) == 0;
      break;
  }
  return free;
}

// Where cluster `cluster`'s entry starts in the FAT; for FAT12, the first of its two bytes.
std::uint64_t FatTable::FatOffset(std::uint64_t cluster) const {
  if (geometry_.type == FatType::Fat12) return cluster + cluster / 2;
  return cluster * (geometry_.type == FatType::Fat16 ? 2 : 4);
}

// Where the entry of `cluster` ends: FAT12's twelve bits take parts of two bytes.
std::uint64_t FatTable::FatEnd(std::uint64_t cluster) const {
  return FatOffset(cluster) + (geometry_.type == FatType::Fat32 ? 4 : 2);
}

// The entry of `cluster` read from `bytes` at `at`.
std::uint32_t FatTable::EntryIn(std::span<const std::uint8_t> bytes, std::uint64_t at,
                                std::uint64_t cluster) const {
  const std::uint32_t low = Word(bytes, at);
  switch (geometry_.type) {
    case FatType::Fat12:  // two clusters share three bytes
      return cluster % 2 == 0 ? low & 0x0FFF : low >> 4;
    case FatType::Fat16:
      return low;
    case FatType::Fat32:
      break;
  }
  return DoubleWord(bytes, at) & 0x0FFFFFFF;  // the top four bits are reserved
}

std::uint32_t FatTable::Entry(std::uint32_t cluster) {
  const std::uint64_t offset = FatOffset(cluster);
  if (!whole_.empty()) return EntryIn(whole_, offset, cluster);
  const std::uint64_t size = sectors_.sectorSize();
  std::array<std::uint8_t, 4> bytes{};
  for (std::uint64_t i = 0; i < FatEnd(cluster) - offset; ++i) {  // it may straddle two sectors
    bytes[i] = sectors_.Sector(geometry_.fatStart + (offset + i) / size)[(offset + i) % size];
  }
  return EntryIn(bytes, 0, cluster);
}

bool FatTable::EndOfChain(std::uint32_t entry) const {
  switch (geometry_.type) {
    case FatType::Fat12:
      return entry >= 0xFF8;
    case FatType::Fat16:
      return entry >= 0xFFF8;
    case FatType::Fat32:
      break;
  }
  return entry >= 0x0FFFFFF8;
}

ChainWalk::ChainWalk(FatTable& fat, std::uint32_t first) : fat_(fat), first_(first) {}

std::optional<std::uint32_t> ChainWalk::Next() {
  if (ended_) return std::nullopt;
  std::uint32_t cluster = first_;
  if (cluster_) {
    if (*cluster_ >= visited_.size()) visited_.resize(std::size_t{*cluster_} + 1);
    visited_[*cluster_] = true;
    cluster = fat_.Entry(*cluster_);
    if (fat_.EndOfChain(cluster)) {
      ended_ = true;
      return std::nullopt;
    }
  }
  if (cluster < 2 || cluster > fat_.geometry_.clusterCount + 1)
    throw Failure(DosError::DiskMediaError);
  if (cluster < visited_.size() && visited_[cluster]) throw Failure(DosError::DiskMediaError);
  cluster_ = cluster;
  return cluster;
}

}  // namespace quillmark
