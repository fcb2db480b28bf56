#include "platform/disk/fat/boot_sector.h"

#include <bit>

#include "platform/disk/fat/little_endian.h"

namespace quillmark {
namespace {

// Cluster counts that decide the FAT type, as Microsoft's own readers draw the lines.
constexpr std::uint32_t kMaxFat12Clusters = 4085;
constexpr std::uint32_t kMaxFat16Clusters = 65525;
constexpr std::uint32_t kMaxFat32Clusters = 0x0FFFFFF5;  // above this the entries mean bad/end

FatType TypeForClusters(std::uint32_t count) {
  if (count <= kMaxFat12Clusters) return FatType::Fat12;
  if (count <= kMaxFat16Clusters) return FatType::Fat16;
  return FatType::Fat32;
}

std::uint64_t BitsPerEntry(FatType type) {
  switch (type) {
    case FatType::Fat12:
      return 12;
    case FatType::Fat16:
      return 16;
    case FatType::Fat32:
      break;
  }
  return 32;
}

bool PlausibleCounts(std::uint32_t bytesPerSector, std::uint32_t sectorsPerCluster,
                     std::uint32_t reservedSectors, std::uint32_t fatCount) {
  return std::has_single_bit(bytesPerSector) && bytesPerSector >= 128 && bytesPerSector <= 4096 &&
         std::has_single_bit(sectorsPerCluster) && reservedSectors != 0 && fatCount >= 1 &&
         fatCount <= 2;
}

// The serial number of an extended boot record: its signature (0x28, or 0x29 when a label and
// a type follow) at 38 on FAT12/16 and at 66 on FAT32, the number right after it.
std::optional<std::uint32_t> VolumeSerial(std::span<const std::uint8_t> sector, FatType type) {
  const std::size_t signature = type == FatType::Fat32 ? 66 : 38;
  if (sector.size() < signature + 5) return std::nullopt;
  if (sector[signature] != 0x28 && sector[signature] != 0x29) return std::nullopt;
  return DoubleWord(sector, signature + 1);
}

}  // namespace

std::optional<FatGeometry> ParseBootSector(std::span<const std::uint8_t> sector) {
  if (sector.size() < kBootFieldBytes) return std::nullopt;
  FatGeometry g;
  g.bytesPerSector = Word(sector, 11);
  g.sectorsPerCluster = sector[13];
  std::uint32_t reservedSectors = Word(sector, 14);
  std::uint32_t fatCount = sector[16];
  std::uint32_t rootEntries = Word(sector, 17);
  std::uint32_t totalSectors = Word(sector, 19) != 0 ? Word(sector, 19) : DoubleWord(sector, 32);
  g.sectorsPerFat = Word(sector, 22) != 0 ? Word(sector, 22) : DoubleWord(sector, 36);
  if (!PlausibleCounts(g.bytesPerSector, g.sectorsPerCluster, reservedSectors, fatCount)) {
    return std::nullopt;
  }

  std::uint64_t rootBytes = std::uint64_t{rootEntries} * 32;
  g.fatStart = reservedSectors;
  std::uint64_t rootStart = reservedSectors + std::uint64_t{fatCount} * g.sectorsPerFat;
  std::uint64_t rootSectors = (rootBytes + g.bytesPerSector - 1) / g.bytesPerSector;
  std::uint64_t dataStart = rootStart + rootSectors;
  if (dataStart > totalSectors) return std::nullopt;
  std::uint64_t clusterCount = (totalSectors - dataStart) / g.sectorsPerCluster;
  if (clusterCount > kMaxFat32Clusters) return std::nullopt;
  g.rootStart = static_cast<std::uint32_t>(rootStart);
  g.rootSectors = static_cast<std::uint32_t>(rootSectors);
  g.dataStart = static_cast<std::uint32_t>(dataStart);
  g.clusterCount = static_cast<std::uint32_t>(clusterCount);
  g.type = TypeForClusters(g.clusterCount);

  // Entries 0 and 1 of the FAT are reserved, so it holds two more than the cluster count.
  std::uint64_t fatBits = std::uint64_t{g.sectorsPerFat} * g.bytesPerSector * 8;
  if (fatBits < (clusterCount + 2) * BitsPerEntry(g.type)) return std::nullopt;
  if (g.type == FatType::Fat32) {
    g.rootCluster = DoubleWord(sector, 44) & 0x0FFFFFFF;
    if (g.rootCluster < 2 || g.rootCluster > g.clusterCount + 1) return std::nullopt;
  } else if (rootBytes % g.bytesPerSector != 0) {
    return std::nullopt;
  }
  g.serial = VolumeSerial(sector, g.type);
  return g;
}

std::optional<std::uint64_t> FirstFatPartition(std::span<const std::uint8_t> sector) {
  constexpr std::size_t kTable = 446;
  constexpr std::size_t kEntryBytes = 16;
  constexpr std::uint8_t kFatTypes[] = {
      0x01, 0x04, 0x06,
      0x0B, 0x0C, 0x0E,  // FAT12, FAT16 (<32M, >=32M), FAT32 (CHS, LBA), FAT16 LBA
      0x11, 0x14, 0x16,
      0x1B, 0x1C, 0x1E,  // the same, hidden
  };
  if (sector.size() < 512 || sector[510] != 0x55 || sector[511] != 0xAA) return std::nullopt;
  for (std::size_t entry = kTable; entry < kTable + 4 * kEntryBytes; entry += kEntryBytes) {
    std::uint8_t type = sector[entry + 4];
    std::uint32_t firstSector = DoubleWord(sector, entry + 8);
    for (std::uint8_t fatType : kFatTypes) {
      if (type == fatType && firstSector != 0) return std::uint64_t{firstSector} * 512;
    }
  }
  return std::nullopt;
}

}  // namespace quillmark
