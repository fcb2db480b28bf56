#include "platform/disk/fat/fat_table.h"

#include <vector>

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

std::uint32_t FatTable::FreeClusters() {
  std::uint32_t free = 0;
  for (std::uint32_t cluster = 2; cluster <= geometry_.clusterCount + 1; ++cluster) {
    if (Entry(cluster) == 0) ++free;
  }
  return free;
}

std::uint32_t FatTable::Entry(std::uint32_t cluster) {
  std::uint64_t n = cluster;
  switch (geometry_.type) {
    case FatType::Fat12: {  // two clusters share three bytes
      std::uint32_t pair = FatBytes(n + n / 2, 2);
      return n % 2 == 0 ? pair & 0x0FFF : pair >> 4;
    }
    case FatType::Fat16:
      return FatBytes(n * 2, 2);
    case FatType::Fat32:
      break;
  }
  return FatBytes(n * 4, 4) & 0x0FFFFFFF;  // the top four bits are reserved
}

// A little-endian value of `count` bytes, which may straddle two FAT sectors.
std::uint32_t FatTable::FatBytes(std::uint64_t offset, int count) {
  std::uint32_t size = sectors_.sectorSize();
  std::uint32_t value = 0;
  for (std::uint64_t at = offset + count; at-- > offset;) {
    value = value << 8 | sectors_.Sector(geometry_.fatStart + at / size)[at % size];
  }
  return value;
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
