#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/disk/fat/boot_sector.h"
#include "platform/disk/fat/directory_slot.h"
#include "platform/disk/fat/fat_table.h"
#include "platform/disk/fat/sector_cache.h"
#include "platform/disk/fat/sector_source.h"
#include "platform/disk/volume.h"

namespace quillmark {

// Opens a FAT12/16/32 image file or block device read-only as a DOS volume. Throws Failure
// 71 when it is missing or holds no medium, 72 when its boot sector is not a usable FAT one,
// 57 on a read error.
std::unique_ptr<Volume> OpenFatVolume(const std::string& hostPath);

// A FAT12/16/32 volume read from its sectors, on its own or as the first FAT partition behind a
// master boot record. It writes nothing, and reads each sector at most once: one object serves
// one read of a disk, so a changed disk is seen by the next one. Its directory readers, ReadFile
// and Space throw Failure 72 on a damaged disk, as Volume says otherwise.
class FatVolume : public Volume {
 public:
  // Reads the boot sector. Throws Failure 72 when there is no plausible FAT boot sector, and
  // as SectorSource::ReadAt does.
  explicit FatVolume(std::unique_ptr<SectorSource> source);
  FatVolume(const FatVolume&) = delete;  // its parts refer to one another
  FatVolume& operator=(const FatVolume&) = delete;

  std::unique_ptr<DirectoryReader> OpenDirectory(const VolumePath& directory) override;
  std::string ReadFile(const VolumePath& file) override;
  VolumeSpace Space() override;
  // The VFAT long names (fat_long_names.cpp).
  std::vector<NamedEntry> ListNamed(const VolumePath& directory) override;
  std::optional<std::uint32_t> Serial() override { return geometry_.serial; }

  const FatGeometry& geometry() const { return geometry_; }
  // Every byte taken from the medium so far, boot sector included.
  std::uint64_t bytesRead() const { return sectors_.bytesRead(); }

 private:
  std::optional<DirectorySlot> Find(std::uint32_t directoryCluster, const std::string& name);
  std::uint32_t LocateDirectory(const VolumePath& path, std::size_t depth);

  std::unique_ptr<SectorSource> source_;
  SectorCache sectors_;
  FatGeometry geometry_;
  FatTable fat_;
};

}  // namespace quillmark
