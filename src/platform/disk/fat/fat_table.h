#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "platform/disk/fat/boot_sector.h"
#include "platform/disk/fat/sector_cache.h"

namespace quillmark {

// How much of the FAT one read takes when the whole of it is counted.
constexpr std::size_t kFatRunBytes = 64 * 1024;

// The first FAT of a volume, read sector by sector as chains reach into it, and whole where
// its free clusters are counted.
class FatTable {
 public:
  FatTable(SectorCache& sectors, const FatGeometry& geometry);

  // Calls `visit` with each cluster of the chain starting at `first`, in order, until the chain
  // ends or `visit` returns false. Throws Failure 72 when the chain loops, or when it starts on
  // or leads to a free, reserved, bad or out-of-range cluster.
  void FollowChain(std::uint32_t first, const std::function<bool(std::uint32_t)>& visit);

  // How many clusters the FAT marks free. Reads the whole FAT, once, and keeps it.
  std::uint32_t FreeClusters();

 private:
  friend class ChainWalk;
  std::uint32_t Entry(std::uint32_t cluster);
  std::uint64_t FatOffset(std::uint64_t cluster) const;
  std::uint64_t FatEnd(std::uint64_t cluster) const;
  std::uint32_t FreeIn(std::uint64_t from, std::uint64_t to) const;
  std::uint32_t EntryIn(std::span<const std::uint8_t> bytes, std::uint64_t at,
                        std::uint64_t cluster) const;
  bool EndOfChain(std::uint32_t entry) const;

  SectorCache& sectors_;
  const FatGeometry& geometry_;
  std::vector<std::uint8_t> whole_;  // the whole FAT, once it has been counted
  std::optional<std::uint32_t> free_;
};

// A walk along one cluster chain, a cluster at a time, with the checks of FollowChain: the
// FAT entry of a cluster is read only when the cluster after it is asked for.
class ChainWalk {
 public:
  ChainWalk(FatTable& fat, std::uint32_t first);

  // The next cluster of the chain, nothing after its end. Throws Failure 72 as FollowChain does.
  std::optional<std::uint32_t> Next();

 private:
  FatTable& fat_;
  std::optional<std::uint32_t> cluster_;  // the cluster Next gave last
  std::uint32_t first_;
  bool ended_ = false;
  // Grown only to the highest cluster given so far: a cluster is checked against the medium
  // before it is marked, so a damaged chain cannot make the map larger than the medium.
  std::vector<bool> visited_;
};

}  // namespace quillmark
