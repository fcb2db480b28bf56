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

// Counted over the FAT's bytes a large run at a time. FAT16 and FAT32 entries never straddle a
// sector; FAT12's do, but a FAT12 FAT is at most 12 sectors, so it is always one run.
std::uint32_t FatTable::FreeClusters() {
  const std::uint64_t size = sectors_.sectorSize();
  const std::uint64_t entries = std::uint64_t{geometry_.clusterCount} + 2;
  const std::uint64_t needed = (FatEnd(entries - 1) + size - 1) / size;
  const std::uint64_t runSectors =
      geometry_.type == FatType::Fat12 ? needed : std::max<std::uint64_t>(1, kFatRunBytes / size);
  std::uint32_t free = 0;
  std::uint64_t cluster = 2;
  for (std::uint64_t first = 0; first < needed; first += runSectors) {
    const std::vector<std::uint8_t> run =
        sectors_.Sectors(geometry_.fatStart + first, std::min(runSectors, needed - first));
    const std::uint64_t runStart = first * size;
    // The entries that end inside the run; a FAT12 run is the whole FAT.
    const std::uint64_t end =
        geometry_.type == FatType::Fat12
            ? entries
            : std::min(entries, (runStart + run.size()) / (FatEnd(0) - FatOffset(0)));
    free += FreeIn(run, runStart, cluster, end);
    cluster = end;
  }
  return free;
}

// How many of the entries of clusters `from` to `to` (not included) in a run of the FAT read
// from byte `runStart` are free. A loop of its own per FAT type: on a large FAT32 volume this
// is most of a catalogue's work.
std::uint32_t FatTable::FreeIn(std::span<const std::uint8_t> run, std::uint64_t runStart,
                               std::uint64_t from, std::uint64_t to) const {
  std::uint32_t free = 0;
  switch (geometry_.type) {
    case FatType::Fat12:
      for (std::uint64_t c = from; c < to; ++c)
        free += EntryIn(run, FatOffset(c) - runStart, c) == 0;
      break;
    case FatType::Fat16:
      for (std::uint64_t c = from; c < to; ++c) free += Word(run, c * 2 - runStart) == 0;
      break;
    case FatType::Fat32:
      for (std::uint64_t c = from; c < to; ++c) {
        free += (DoubleWord(run, c * 4 - runStart) & 0x0FFFFFFF) == 0;
      }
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
  const std::uint64_t size = sectors_.sectorSize();
  const std::uint64_t offset = FatOffset(cluster);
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
