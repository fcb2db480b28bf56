#pragma once
#include <cstdint>
#include <optional>
#include <span>

namespace quillmark {

enum class FatType { Fat12, Fat16, Fat32 };

// Where a FAT volume keeps its parts, in sectors from the volume's boot sector, and the
// serial number it was given when it was formatted.
struct FatGeometry {
  FatType type = FatType::Fat12;
  std::uint32_t bytesPerSector = 0;
  std::uint32_t sectorsPerCluster = 0;
  std::uint32_t fatStart = 0;  // the first FAT; the second copy is never read
  std::uint32_t sectorsPerFat = 0;
  std::uint32_t rootStart = 0;  // FAT12/16: the fixed root directory region
  std::uint32_t rootSectors = 0;
  std::uint32_t dataStart = 0;  // cluster 2
  std::uint32_t clusterCount = 0;
  std::uint32_t rootCluster = 0;        // FAT32: the root directory's first cluster
  std::optional<std::uint32_t> serial;  // none without an extended boot record (before DOS 4)
};

// The first sector of data cluster `cluster` (2 or more), counted as the geometry counts.
inline std::uint64_t ClusterSector(const FatGeometry& geometry, std::uint32_t cluster) {
  return geometry.dataStart + std::uint64_t{cluster - 2} * geometry.sectorsPerCluster;
}

// The smallest part of a boot sector that holds every field the geometry comes from.
constexpr std::size_t kBootFieldBytes = 64;

// The geometry a boot sector describes (at least kBootFieldBytes of it), or nothing when it
// is not a plausible FAT boot sector.
std::optional<FatGeometry> ParseBootSector(std::span<const std::uint8_t> sector);

// The byte offset of the first FAT partition listed by the partition table of a master boot
// record (a whole 512-byte sector 0), or nothing when the sector holds no such table.
std::optional<std::uint64_t> FirstFatPartition(std::span<const std::uint8_t> sector);

}  // namespace quillmark
