#pragma once
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/disk/fat/sector_source.h"

namespace quillmark {

// The sectors of one volume as they have been read: each is read from the medium at most once
// (on a real floppy drive every sector costs time), and every byte read is counted.
class SectorCache {
 public:
  explicit SectorCache(SectorSource& source);

  // Reads bytes at an offset on the medium that do not yet belong to a sector, such as a boot
  // sector before its sector size is known. Throws Failure 72 when the medium ends first (and
  // as SectorSource::ReadAt does).
  std::vector<std::uint8_t> ReadBytes(std::uint64_t offset, std::size_t length);

  // From here on sectors of `bytesPerSector` are read, numbered from the volume's boot sector
  // at byte `base`; `known` holds the bytes from there on that have been read already.
  void SetVolume(std::uint64_t base, std::uint32_t bytesPerSector,
                 std::span<const std::uint8_t> known);

  // One sector of the volume, read on first use. Throws Failure 72 when the medium ends before
  // it, 57 on a read error.
  std::span<const std::uint8_t> Sector(std::uint64_t number);

  // The `count` sectors from `first` on, as one buffer. Those not yet read are read in as few
  // reads as their runs allow, and kept like any other sector. Fails as Sector.
  std::vector<std::uint8_t> Sectors(std::uint64_t first, std::uint64_t count);

  // Reads those of the `count` sectors from `first` on that are not yet kept, in as few reads
  // as their runs allow, and keeps them. Fails as Sector.
  void Load(std::uint64_t first, std::uint64_t count);

  // The same sectors, read for one look and not kept: a file's data is read once, and a disk's
  // worth of it held would cost the disk's size in memory. Sectors kept already come from the
  // cache. Fails as Sector.
  std::vector<std::uint8_t> Passing(std::uint64_t first, std::uint64_t count);
  // The same into `bytes`, which holds `count` sectors.
  void PassInto(std::uint64_t first, std::uint64_t count, std::span<std::uint8_t> bytes);

  std::uint32_t sectorSize() const { return sectorSize_; }
  // Where the volume starts on the medium, in bytes (after a master boot record).
  std::uint64_t base() const { return base_; }
  std::uint64_t bytesRead() const { return bytesRead_; }

 private:
  void ReadInto(std::uint64_t offset, std::span<std::uint8_t> bytes);

  SectorSource& source_;
  std::uint64_t base_ = 0;
  std::uint32_t sectorSize_ = 0;
  std::uint64_t bytesRead_ = 0;
  std::unordered_map<std::uint64_t, std::vector<std::uint8_t>> sectors_;
};

}  // namespace quillmark
