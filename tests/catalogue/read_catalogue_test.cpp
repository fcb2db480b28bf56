#include "catalogue/read_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/disk/drives.h"
#include "platform/disk/fat/fat_volume.h"
#include "platform/disk/host_tree.h"

namespace quillmark {
namespace {

using testing::RunIn;

// Lets every step run and records the failures it saw, skipping the failing steps.
class RecordingGuard : public FailureGuard {
 public:
  void Run(const std::function<void()>& step) override {
    try {
      step();
    } catch (const Failure& failure) {
      numbers.push_back(failure.number());
    }
  }
  std::vector<int> numbers;
};

// A scratch directory of the test's own, holding what `script` makes in it with the real tools.
std::string DiskDirectory(const std::string& script) {
  ::setenv("MTOOLS_SKIP_CHECK", "1", 1);
  const std::string root = testing::TestDirectory();
  RunIn(root, script);
  return root;
}

// Reads drive A, mapped to `target`, as Read Drive does on 12 April 1993.
Catalogue ReadDriveA(const std::string& target, RecordingGuard& guard) {
  const Drives drives({"QM4_A=" + target});
  Dos dos(drives);
  const DosFiles files(drives);
  return ReadCatalogue({dos, files, guard, {1993, 4, 12}}, 'A');
}

// The read needs no screen and no keyboard: the guard alone decides about the missing probe
// file, and the catalogue comes back sorted and dated.
TEST(ReadCatalogue, ReadsAnImageWithoutAScreen) {
  ::setenv("TZ", "UTC", 1);
  const std::string root = DiskDirectory(
      "mkfs.fat -C disk.img -n PURE 1440 >/dev/null && printf 12 > b && "
      "mcopy -m -i disk.img b ::/ZED.TXT && mcopy -m -i disk.img b ::/ALPHA.TXT && "
      "mmd -i disk.img ::/DOCS");
  RecordingGuard guard;
  const Catalogue catalogue = ReadDriveA(root + "/disk.img", guard);
  EXPECT_EQ(guard.numbers, std::vector<int>{53});  // the probe file, which proves a disk
  ASSERT_EQ(catalogue.count, 4);
  EXPECT_EQ(catalogue.row(1).name, "ALPHA.TXT   ");
  EXPECT_EQ(catalogue.row(2).name, "DOCS        ");
  EXPECT_EQ(catalogue.row(3).name, "PURE        ");
  EXPECT_EQ(catalogue.row(4).name, "ZED.TXT     ");
  // Files keep their dates; the directory and the label keep none.
  EXPECT_TRUE(catalogue.row(1).date.has_value());
  EXPECT_FALSE(catalogue.row(2).date.has_value());
  EXPECT_FALSE(catalogue.row(3).date.has_value());
  EXPECT_TRUE(catalogue.row(4).date.has_value());
  EXPECT_EQ(catalogue.disk.volume, "PURE");
  EXPECT_EQ(catalogue.disk.readDate, (CalendarDate{1993, 4, 12}));
  EXPECT_EQ(catalogue.disk.filesRead, 4);
  EXPECT_GT(catalogue.disk.totalBytes, 0);
  EXPECT_TRUE(catalogue.complete);
}

// Each row keeps the directory it was listed in, two levels down; the sort goes by name
// alone, so rows of one name keep the order they were listed in: the root's first.
TEST(ReadCatalogue, EachRowKeepsTheDirectoryItWasListedIn) {
  const std::string root = DiskDirectory(
      "mkfs.fat -C disk.img 1440 >/dev/null && printf 12 > b && "
      "mmd -i disk.img ::/GAMES ::/GAMES/SAVES ::/DOCS && "
      "mcopy -m -i disk.img b ::/README.TXT && mcopy -m -i disk.img b ::/GAMES/README.TXT && "
      "mcopy -m -i disk.img b ::/GAMES/SAVES/README.TXT && "
      "mcopy -m -i disk.img b ::/GAMES/SAVES/SLOT1.SAV && mcopy -m -i disk.img b ::/DOCS/A.DOC");
  RecordingGuard guard;
  const Catalogue catalogue = ReadDriveA(root + "/disk.img", guard);
  struct Row {
    const char* name;
    const char* directory;
  };
  const Row expected[] = {
      {"A.DOC       ", "DOCS"},  {"DOCS        ", ""},
      {"GAMES       ", ""},      {"README.TXT  ", ""},
      {"README.TXT  ", "GAMES"}, {"README.TXT  ", "GAMES\\SAVES"},
      {"SAVES       ", "GAMES"}, {"SLOT1.SAV   ", "GAMES\\SAVES"},
  };
  ASSERT_EQ(catalogue.count, static_cast<int>(std::size(expected)));
  for (int row = 1; row <= catalogue.count; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(catalogue.row(row).name, expected[row - 1].name);
    EXPECT_EQ(catalogue.row(row).directory, expected[row - 1].directory);
  }
}

// A damaged directory is no failure of the read: it gives what could be read of it (here
// nothing), and the catalogue says that it is not complete.
TEST(ReadCatalogue, ADamagedDirectoryLeavesTheCatalogueIncomplete) {
  const std::string root = DiskDirectory(
      "mkfs.fat -C disk.img 1440 >/dev/null && printf 12 > b && "
      "mmd -i disk.img ::/DOCS && mcopy -m -i disk.img b ::/DOCS/IN.TXT && "
      "mcopy -m -i disk.img b ::/OUT.TXT && " +
      testing::PointDirectoryBeyondTheDisk("disk.img", "DOCS       "));
  RecordingGuard guard;
  const Catalogue catalogue = ReadDriveA(root + "/disk.img", guard);
  EXPECT_EQ(guard.numbers, std::vector<int>{53});
  ASSERT_EQ(catalogue.count, 2);
  EXPECT_EQ(catalogue.row(1).name, "DOCS        ");
  EXPECT_EQ(catalogue.row(2).name, "OUT.TXT     ");
  EXPECT_FALSE(catalogue.complete);
}

// Four directories of 100 files below the root, and a second-level one in the first: the
// catalogue fills halfway through the third, and the read stops there, on an image and on a
// host directory alike. On the image it reads no sector more than the kept rows need: the boot
// sector, the whole FAT (for the free space), the root's first sector, the first two
// directories up to their end marks and the third up to its 50th file; nothing of the fourth
// or of DIR0\INNER.
TEST(ReadCatalogue, AFullCatalogueReadsNoFurther) {
  const std::string root = DiskDirectory(
      "mkdir -p f host/DIR0/INNER host/DIR1 host/DIR2 host/DIR3 && "
      "for i in $(seq -w 1 100); do : > f/F$i.DAT; done && "
      "mkfs.fat -C disk.img 1440 >/dev/null && "
      "mmd -i disk.img ::/DIR0 ::/DIR1 ::/DIR2 ::/DIR3 ::/DIR0/INNER && "
      "mcopy -i disk.img f/F0[0-8]* f/F09* ::/DIR0/ && cp f/F0[0-8]* f/F09* host/DIR0/ && "
      "for d in DIR1 DIR2 DIR3; do mcopy -i disk.img f/* ::/$d/ && cp f/* host/$d/; done");
  for (const char* target : {"/disk.img", "/host"}) {
    SCOPED_TRACE(target);
    const Drives drives({std::string("QM4_A=") + root + target});
    const DriveHold hold(drives);  // keeps the image open after the read, to ask what it read
    Dos dos(drives);
    const DosFiles files(drives);
    RecordingGuard guard;
    const Catalogue catalogue = CollectCatalogue({dos, files, guard, {1993, 4, 12}}, 'A');
    ASSERT_EQ(catalogue.count, Catalogue::kMaxEntries);
    EXPECT_TRUE(catalogue.complete);
    const auto in = [&](const std::string& directory) {
      return std::count_if(catalogue.entries.begin(), catalogue.entries.begin() + catalogue.count,
                           [&](const FileEntry& e) { return e.directory == directory; });
    };
    EXPECT_EQ(in(""), 4);
    EXPECT_EQ(in("DIR0"), 100);
    EXPECT_EQ(in("DIR1"), 100);
    EXPECT_EQ(in("DIR2"), 50);
    EXPECT_EQ(catalogue.row(Catalogue::kMaxEntries).name, "F050.DAT    ");
    const auto* fat = dynamic_cast<const FatVolume*>(drives.Open('A').volume.get());
    if (!fat) continue;
    const FatGeometry& g = fat->geometry();
    const auto sectorsOf = [&](std::uint64_t slots) {
      return (slots * kSlotBytes + g.bytesPerSector - 1) / g.bytesPerSector;
    };
    // Slots up to each end mark: four entries in the root; ".", "..", 100 entries in DIR0 and
    // DIR1; in DIR2 ".", ".." and 50 files.
    const std::uint64_t sectors =
        1 + g.sectorsPerFat + sectorsOf(5) + 2 * sectorsOf(103) + sectorsOf(52);
    EXPECT_EQ(fat->bytesRead(), sectors * g.bytesPerSector);
  }
}

// A drive without a disk: both the probe and the space query are the guard's to decide; a
// guard that lets the read go on gets an empty catalogue.
TEST(ReadCatalogue, ADriveWithoutADiskReachesTheGuard) {
  RecordingGuard guard;
  const Catalogue catalogue = ReadDriveA(testing::TestDirectory() + "/no-such.img", guard);
  EXPECT_EQ(guard.numbers, (std::vector<int>{71, 71}));
  EXPECT_EQ(catalogue.count, 0);
  EXPECT_EQ(catalogue.disk.totalBytes, 0);
}

TEST(VolumeName, TheLabelWithoutItsDot) {
  struct Case {
    const char* label;
    const char* volume;
  };
  for (const Case& c : {Case{"LABELNAM.E12", "LABELNAME12"}, Case{"MY DISK     ", "MY DISK"},
                        Case{"QUILLTES.T  ", "QUILLTEST"}, Case{"  ODD.      ", "ODD"}}) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(VolumeName({c.label, std::nullopt, 0, 0, {kDosVolumeLabel}, "", ""}), c.volume);
  }
}

TEST(SortCatalogue, OrdersByPaddedNameAsUnsignedBytes) {
  Catalogue catalogue;
  const char* names[] = {"README.TXT  ",
                         "AB.TXT      ",
                         "\x80"
                         "CCENT     ",
                         "AB          ",
                         "README.TXT  ",
                         "A.TXT       ",
                         "_UNDER     ",
                         "1FIRST      "};
  for (const char* name : names) {
    FileEntry& row = catalogue.entries[catalogue.count];
    row.name = name;
    row.comment = std::to_string(++catalogue.count);  // which row it was
  }
  SortCatalogue(catalogue);
  std::string order;
  for (int i = 1; i <= catalogue.count; ++i) order += catalogue.row(i).comment + " ";
  // Digits, then A.TXT before AB before AB.TXT, equal names in their order, "_" after the
  // capitals and the accented letter last.
  EXPECT_EQ(order, "8 6 4 2 1 5 7 3 ");
}

}  // namespace
}  // namespace quillmark
