#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk/fat/sector_source.h"

namespace quillmark {

// A disk unpacked from a copier's container or an archive into memory: its bytes, and which of
// its sectors the copier recorded as unreadable.
struct DecodedDisk {
  std::uint32_t sectorBytes = 512;
  std::string bytes;
  std::vector<bool> unreadable;  // one per sector of sectorBytes, the last one perhaps cut short
};

// The disk as quillmark-unpack hands it to the program on its standard output: the sector
// size and the count of bytes (each a uint32_t in the machine's own order), the bytes, then
// one byte per sector, 1 where the sector could not be read.
std::string HandedOver(const DecodedDisk& disk);

// The disk that `handed` holds. Throws Failure 72 when `handed` is not a disk handed over so.
DecodedDisk Received(std::string_view handed);

// The sectors of `disk`; a read that meets an unreadable sector throws Failure 57, as the
// drive the copier read would have.
std::unique_ptr<SectorSource> DecodedSectors(DecodedDisk disk);

}  // namespace quillmark
