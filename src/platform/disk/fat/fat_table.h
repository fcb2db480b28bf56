#pragma once
#include <cstdint>
#include <functional>

#include "platform/disk/fat/boot_sector.h"
#include "platform/disk/fat/sector_cache.h"

namespace quillmark {

// The first FAT of a volume, read sector by sector as chains reach into it.
class FatTable {
 public:
  FatTable(SectorCache& sectors, const FatGeometry& geometry);

  // Calls `visit` with each cluster of the chain starting at `first`, in order, until the chain
  // ends or `visit` returns false. Throws Failure 72 when the chain loops, or when it starts on
  // or leads to a free, reserved, bad or out-of-range cluster.
  void FollowChain(std::uint32_t first, const std::function<bool(std::uint32_t)>& visit);

  // How many clusters the FAT marks free. Reads the whole FAT.
  std::uint32_t FreeClusters();

 private:
  std::uint32_t Entry(std::uint32_t cluster);
  std::uint32_t FatBytes(std::uint64_t offset, int count);
  bool EndOfChain(std::uint32_t entry) const;

  SectorCache& sectors_;
  const FatGeometry& geometry_;
};

}  // namespace quillmark
