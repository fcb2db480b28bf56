#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/disk/fat/boot_sector.h"
#include "platform/disk/fat/directory_slot.h"
#include "platform/disk/fat/fat_table.h"
#include "platform/disk/fat/sector_cache.h"
#include "platform/disk/volume.h"

namespace quillmark {

// The slots of one FAT directory in disk order, a sector read only when its first slot is
// asked for and none after the end mark, but for the rest of a cluster, read whole once the
// directory goes on past the cluster's first sector. Cluster 0 stands for the root, as ".." of a
// first-level directory says.
class FatDirectoryReader : public DirectoryReader {
 public:
  FatDirectoryReader(SectorCache& sectors, const FatGeometry& geometry, FatTable& fat,
                     std::uint32_t directoryCluster);

  // The next slot that holds an entry. Throws Failure 72 when the directory's chain is damaged
  // or it has more slots than any directory may have.
  std::optional<DirectorySlot> NextSlot();
  std::optional<VolumeEntry> Next() override;

  // Shows `visit` the bytes of every slot read from now on, before it is decoded, those that
  // hold no entry included: the pieces of VFAT long names are among them.
  void SeeEverySlot(std::function<void(std::span<const std::uint8_t>)> visit) {
    everySlot_ = std::move(visit);
  }

 private:
  std::optional<std::uint64_t> NextSector();

  SectorCache& sectors_;
  const FatGeometry& geometry_;
  std::optional<ChainWalk> chain_;  // none for the fixed root region of FAT12 and FAT16
  std::optional<std::uint32_t> cluster_;
  std::uint32_t sectorInPart_ = 0;  // of the root region, or of the cluster at hand
  std::optional<std::uint64_t> sector_;
  std::size_t at_ = 0;  // the next slot's byte in the sector at hand
  std::size_t slots_ = 0;
  bool ended_ = false;
  std::function<void(std::span<const std::uint8_t>)> everySlot_;
};

}  // namespace quillmark
