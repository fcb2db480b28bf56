/*
 * Turns the sectors of one FAT directory into a stream of decoded slots. Next asks NextSlot, which
 * steps through the sector at hand and asks NextSector for another once that is used up. The
 * position is kept in the object, so a reader goes through its directory once.
 */
#include "platform/disk/fat/fat_directory_reader.h"

#include "platform/machine/failure.h"

namespace quillmark {
namespace {

constexpr std::size_t kMaxDirectorySlots = 65536;

}  // namespace

FatDirectoryReader::FatDirectoryReader(SectorCache& sectors, const FatGeometry& geometry,
                                       FatTable& fat, std::uint32_t directoryCluster)
    : sectors_(sectors), geometry_(geometry) {
  // Only the root of FAT12 and FAT16 lies in a fixed region and gets no chain; on FAT32 cluster 0
  // is swapped for the root's real first cluster, as no chain may start on 0.
  if (directoryCluster != 0 || geometry.type == FatType::Fat32) {
    chain_.emplace(fat, directoryCluster == 0 ? geometry.rootCluster : directoryCluster);
  }
}

std::optional<std::uint64_t> FatDirectoryReader::NextSector() {
  if (!chain_) {
    if (sectorInPart_ == geometry_.rootSectors) return std::nullopt;
    return geometry_.rootStart + sectorInPart_++;
  }
  if (!cluster_ || sectorInPart_ == geometry_.sectorsPerCluster) {
    cluster_ = chain_->Next();
    sectorInPart_ = 0;
    if (!cluster_) return std::nullopt;
  }
  const std::uint64_t sector = ClusterSector(geometry_, *cluster_) + sectorInPart_++;
  // A directory that goes on past the first sector of a cluster most likely fills it: the
  // rest of the cluster is read in one read, not a read a sector.
  if (sectorInPart_ == 2) sectors_.Load(sector, geometry_.sectorsPerCluster - 1);
  return sector;
}

std::optional<DirectorySlot> FatDirectoryReader::NextSlot() {
  while (!ended_) {
    if (!sector_) {
      sector_ = NextSector();
      at_ = 0;
      if (!sector_) break;
    }
    const std::span<const std::uint8_t> sector = sectors_.Sector(*sector_);
    if (at_ + kSlotBytes > sector.size()) {
      sector_.reset();
      continue;
    }
    // Slots that hold no entry count too, so a long run of deleted ones still fails at slot 65537.
    if (++slots_ > kMaxDirectorySlots) throw Failure(DosError::DiskMediaError);
    if (everySlot_) everySlot_(sector.subspan(at_, kSlotBytes));
    DirectorySlot slot = DecodeDirectorySlot(sector.subspan(at_, kSlotBytes), geometry_.type);
    at_ += kSlotBytes;
    if (slot.kind == SlotKind::End) break;
    if (slot.kind == SlotKind::Entry) return slot;
  }
  // Later calls then return nothing, without reading slots past the end mark.
  ended_ = true;
  return std::nullopt;
}

std::optional<VolumeEntry> FatDirectoryReader::Next() {
  std::optional<DirectorySlot> slot = NextSlot();
  if (!slot) return std::nullopt;
  return std::move(slot->entry);
}

}  // namespace quillmark
