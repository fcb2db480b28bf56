#include <gtest/gtest.h>

#include <vector>

#include "platform/disk/fat/boot_sector.h"

namespace quillmark {
namespace {

// The fields of a boot sector's parameter block; the defaults are those of a 1.44 MB floppy.
struct Fields {
  std::uint32_t bytesPerSector = 512;
  std::uint32_t sectorsPerCluster = 1;
  std::uint32_t reservedSectors = 1;
  std::uint32_t fatCount = 2;
  std::uint32_t rootEntries = 224;
  std::uint32_t totalSectors16 = 2880;
  std::uint32_t sectorsPerFat16 = 9;
  std::uint32_t totalSectors32 = 0;
  std::uint32_t sectorsPerFat32 = 0;
  std::uint32_t rootCluster = 0;
};

void Put(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value, int size) {
  for (int b = 0; b < size; ++b) bytes[at + b] = static_cast<std::uint8_t>(value >> (8 * b));
}

std::vector<std::uint8_t> BootSector(const Fields& f) {
  std::vector<std::uint8_t> s(512, 0);
  s[0] = 0xEB;
  Put(s, 11, f.bytesPerSector, 2);
  Put(s, 13, f.sectorsPerCluster, 1);
  Put(s, 14, f.reservedSectors, 2);
  Put(s, 16, f.fatCount, 1);
  Put(s, 17, f.rootEntries, 2);
  Put(s, 19, f.totalSectors16, 2);
  Put(s, 21, 0xF0, 1);
  Put(s, 22, f.sectorsPerFat16, 2);
  Put(s, 32, f.totalSectors32, 4);
  Put(s, 36, f.sectorsPerFat32, 4);
  Put(s, 44, f.rootCluster, 4);
  Put(s, 510, 0xAA55, 2);
  return s;
}

// A volume of exactly `clusters` one-sector clusters with one FAT of `fatSectors`.
Fields WithClusters(std::uint32_t clusters, std::uint32_t fatSectors, std::uint32_t rootEntries) {
  Fields f;
  f.fatCount = 1;
  f.rootEntries = rootEntries;
  f.totalSectors16 = 0;
  f.totalSectors32 = 1 + fatSectors + rootEntries * 32 / 512 + clusters;
  f.sectorsPerFat16 = rootEntries == 0 ? 0 : fatSectors;
  f.sectorsPerFat32 = rootEntries == 0 ? fatSectors : 0;
  f.rootCluster = rootEntries == 0 ? 2 : 0;
  return f;
}

TEST(ParseBootSector, GeometryOfAFloppy) {
  std::optional<FatGeometry> g = ParseBootSector(BootSector({}));
  ASSERT_TRUE(g);
  EXPECT_EQ(g->type, FatType::Fat12);
  EXPECT_EQ(g->fatStart, 1u);
  EXPECT_EQ(g->rootStart, 19u);
  EXPECT_EQ(g->rootSectors, 14u);
  EXPECT_EQ(g->dataStart, 33u);
  EXPECT_EQ(g->clusterCount, 2847u);
}

TEST(ParseBootSector, TypeFollowsTheClusterCount) {
  const struct {
    const char* name;
    Fields fields;
    FatType type;
  } kCases[] = {
      {"4085 clusters", WithClusters(4085, 12, 16), FatType::Fat12},
      {"4086 clusters", WithClusters(4086, 16, 16), FatType::Fat16},
      {"65525 clusters", WithClusters(65525, 256, 16), FatType::Fat16},
      {"65526 clusters", WithClusters(65526, 513, 0), FatType::Fat32},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::optional<FatGeometry> g = ParseBootSector(BootSector(c.fields));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->type, c.type);
  }
}

TEST(ParseBootSector, RefusesWhatCarefulReadersRefuse) {
  auto with = [](auto change) {
    Fields f;
    change(f);
    return f;
  };
  const struct {
    const char* name;
    Fields fields;
  } kCases[] = {
      {"bytes per sector 0", with([](Fields& f) { f.bytesPerSector = 0; })},
      {"bytes per sector 3", with([](Fields& f) { f.bytesPerSector = 3; })},
      {"bytes per sector 64", with([](Fields& f) { f.bytesPerSector = 64; })},
      {"bytes per sector 8192", with([](Fields& f) { f.bytesPerSector = 8192; })},
      {"bytes per sector 768", with([](Fields& f) { f.bytesPerSector = 768; })},
      {"sectors per cluster 0", with([](Fields& f) { f.sectorsPerCluster = 0; })},
      {"sectors per cluster 3", with([](Fields& f) { f.sectorsPerCluster = 3; })},
      {"no reserved sector", with([](Fields& f) { f.reservedSectors = 0; })},
      {"no FAT", with([](Fields& f) { f.fatCount = 0; })},
      {"three FATs", with([](Fields& f) { f.fatCount = 3; })},
      {"root entries off a sector boundary", with([](Fields& f) { f.rootEntries = 225; })},
      {"a FAT too small for its clusters", with([](Fields& f) { f.sectorsPerFat16 = 8; })},
      {"no FAT sectors", with([](Fields& f) { f.sectorsPerFat16 = 0; })},
      {"fewer sectors than FATs and root", with([](Fields& f) { f.totalSectors16 = 20; })},
      {"FAT32 root before cluster 2", with([](Fields& f) {
         f = WithClusters(70000, 600, 0);
         f.rootCluster = 1;
       })},
      {"FAT32 root past the last cluster", with([](Fields& f) {
         f = WithClusters(70000, 600, 0);
         f.rootCluster = 70002;
       })},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ParseBootSector(BootSector(c.fields)));
  }
  // A floppy of 128-byte sectors, four to a cluster, is as good as any.
  EXPECT_TRUE(ParseBootSector(BootSector(with([](Fields& f) {
    f.bytesPerSector = 128;
    f.sectorsPerCluster = 4;
    f.sectorsPerFat16 = 36;
    f.totalSectors16 = 2880 * 4;
  }))));
  EXPECT_FALSE(ParseBootSector(std::vector<std::uint8_t>(63, 0)));
}

TEST(ParseBootSector, SerialNumberOfAnExtendedBootRecord) {
  struct Case {
    const char* name;
    Fields fields;
    std::size_t signatureAt;
    std::uint8_t signature;
    std::optional<std::uint32_t> serial;
  };
  const Case cases[] = {
      {"FAT12, label and type follow", Fields{}, 38, 0x29, 0x1234ABCD},
      {"FAT12, serial only", Fields{}, 38, 0x28, 0x1234ABCD},
      {"FAT12, before DOS 4", Fields{}, 38, 0x00, std::nullopt},
      {"FAT32", WithClusters(70000, 547, 0), 66, 0x29, 0x1234ABCD},
      {"FAT32 without one", WithClusters(70000, 547, 0), 66, 0x00, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> sector = BootSector(c.fields);
    sector[c.signatureAt] = c.signature;
    Put(sector, c.signatureAt + 1, 0x1234ABCD, 4);
    std::optional<FatGeometry> geometry = ParseBootSector(sector);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->serial, c.serial);
  }
}

TEST(FirstFatPartition, TheFirstFatEntryOfTheTable) {
  struct Entry {
    std::uint8_t type;
    std::uint32_t firstSector;
  };
  const struct {
    const char* name;
    std::vector<Entry> entries;
    bool signature;
    std::optional<std::uint64_t> offset;
  } kCases[] = {
      {"a FAT16 partition", {{0x06, 2048}}, true, 2048 * 512},
      {"behind a Linux partition", {{0x83, 63}, {0x0C, 4096}}, true, 4096 * 512},
      {"a hidden FAT32 partition", {{0x1B, 100}}, true, 100 * 512},
      {"only an extended partition", {{0x05, 63}}, true, std::nullopt},
      {"a FAT type starting at sector 0", {{0x06, 0}, {0x0E, 8}}, true, 8 * 512},
      {"no signature", {{0x06, 2048}}, false, std::nullopt},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> mbr(512, 0);
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
      mbr[446 + 16 * i + 4] = c.entries[i].type;
      Put(mbr, 446 + 16 * i + 8, c.entries[i].firstSector, 4);
    }
    if (c.signature) Put(mbr, 510, 0xAA55, 2);
    EXPECT_EQ(FirstFatPartition(mbr), c.offset);
  }
}

}  // namespace
}  // namespace quillmark
