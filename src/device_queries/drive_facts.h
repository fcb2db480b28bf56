#pragma once
#include <cstdint>
#include <string>

#include "platform/disk/dos.h"

namespace quillmark {

// The current drive as a letter and a colon: "C:".
std::string CurrentDrive(const Dos& dos);

struct DiskClusters {
  std::uint16_t totalClusters = 0;
  std::uint16_t sectorsPerCluster = 0;
  std::uint16_t bytesPerSector = 0;
  std::uint16_t freeClusters = 0;
};

// DOS's free-space counts for a drive text ("A", "b:", or empty for the current drive; only
// the first character counts). Throws Failure 71 when the drive is not ready.
DiskClusters DiskFreeClusters(Dos& dos, const std::string& drive);

struct DiskBytes {
  std::int32_t totalBytes = 0;
  std::int32_t freeBytes = 0;
};

// Capacity and free space in bytes, from DiskFreeClusters (the counts taken as unsigned, so
// a disk of more than 32767 clusters still measures positive). Fails as DiskFreeClusters.
DiskBytes DiskSpace(Dos& dos, const std::string& drive);

}  // namespace quillmark
