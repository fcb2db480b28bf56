#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/disk/fat/boot_sector.h"
#include "platform/disk/fat/directory_slot.h"
#include "platform/disk/fat/fat_file_walk.h"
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
  // Reads the chain a run of adjacent clusters at a time; the data is not kept. A chain that
  // loops, or leads to a free, bad or out-of-range cluster or past the medium's end before
  // the file's size is reached, ends the read incomplete.
  FileDataRead ReadFileData(const VolumePath& file, const FileDataSink& sink) override;
  VolumeSpace Space() override;
  // The VFAT long names (fat_long_names.cpp).
  std::vector<NamedEntry> ListNamed(const VolumePath& directory) override;
  std::optional<std::uint32_t> Serial() override { return geometry_.serial; }

  // Every file and directory at every level, deleted ones included, in disk order, each
  // directory's entries before those of its sub-directories (fat_file_walk.cpp). "." and
  // "..", the volume label and long-name pieces are no files. A damaged directory ends the
  // walk of that directory; reading a deleted directory's entries is not attempted. Throws
  // Failure 72 only when the root cannot be read.
  void WalkFiles(const std::function<void(const FatFile&)>& visit);
  // The data of a walked file, run by run; not kept. Fails as ReadFileData does; a run past
  // the medium's end ends the read incomplete.
  FileDataRead ReadRuns(const FatFile& file, const FileDataSink& sink);

  // How many clusters the FAT marks free; reads the whole FAT.
  std::uint32_t FreeClusters() { return fat_.FreeClusters(); }

  const FatGeometry& geometry() const { return geometry_; }
  // Where the volume starts on the medium, in bytes.
  std::uint64_t volumeOffset() const { return sectors_.base(); }
  // Every byte taken from the medium so far, boot sector included.
  std::uint64_t bytesRead() const { return sectors_.bytesRead(); }

 private:
  // Whether a file's data sectors are kept for a later read (a label's files are read again
  // when the disk is read again) or read once and let go (hashing every file of a disk).
  enum class SectorUse { Kept, Passing };
  FileDataRead ReadData(const VolumePath& file, const FileDataSink& sink, SectorUse use);
  DirectorySlot FindFile(const VolumePath& file);
  std::vector<ByteRun> ChainRuns(std::uint32_t first, std::uint64_t length, bool& broken);
  void WalkDirectory(std::uint32_t cluster, const std::string& path, std::size_t depth,
                     std::vector<bool>& walked, const std::function<void(const FatFile&)>& visit);
  std::optional<DirectorySlot> Find(std::uint32_t directoryCluster, const std::string& name);
  std::uint32_t LocateDirectory(const VolumePath& path, std::size_t depth);

  std::unique_ptr<SectorSource> source_;
  SectorCache sectors_;
  FatGeometry geometry_;
  FatTable fat_;
};

}  // namespace quillmark
