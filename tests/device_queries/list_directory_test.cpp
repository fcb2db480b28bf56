#include "device_queries/list_directory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "device_queries/drive_facts.h"
#include "device_queries/file_attributes.h"
#include "platform/disk/host_tree.h"
#include "platform/disk/refusing_volume.h"
#include "records/entry_texts.h"
#include "support/golden.h"

namespace quillmark {
namespace {

// A host directory made with the real tools, seen as drive D.
class HostDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    testing::RunIn(
        root_,
        "mkdir Sub .cache && printf 1234 > Sub/Inner.txt && printf abc > plain.txt && "
        "printf 12 > ReadOnly.doc && chmod a-w ReadOnly.doc && touch .profile hid.sys && "
        "setfattr -n user.DOSATTRIB -v '\"0x26\"' hid.sys && "
        "touch -d '1992-01-05 13:05:08' plain.txt ReadOnly.doc .profile hid.sys "
        "Sub/Inner.txt && touch -d '1993-12-31 00:00:00' Sub .cache Sub/.. .");
  }

  std::vector<FileEntry> List(const std::string& pattern, int mask) {
    std::vector<FileEntry> rows(20);
    rows.resize(ListDirectory(dos_, pattern, rows, mask).found);
    return rows;
  }

  std::string root_ = testing::TestDirectory();
  Drives drives_{{"QM4_D=" + root_}};
  Dos dos_{drives_};
};

std::string Rows(const std::vector<FileEntry>& rows) {
  std::string text;
  for (const FileEntry& r : rows) {
    text += r.name + "|" + DateColumn(r) + "|" + TimeColumn(r) + "| " + std::to_string(r.size) +
            "|" + AttributeLetters(r.attributes) + "\n";
  }
  return text;
}

TEST_F(HostDiskTest, EveryEntryWithMask63) {
  EXPECT_EQ(Rows(List("D:\\*.*", 63)),
            "CACHE~1     |12-31-1993|12:00:00am| 0|_H__D_\n"
            "PROFIL~1    | 1-05-1992| 1:05:08pm| 0|_H___A\n"
            "READONLY.DOC| 1-05-1992| 1:05:08pm| 2|R____A\n"
            "SUB         |12-31-1993|12:00:00am| 0|____D_\n"
            "HID.SYS     | 1-05-1992| 1:05:08pm| 0|_HS__A\n"
            "PLAIN.TXT   | 1-05-1992| 1:05:08pm| 3|_____A\n");
}

TEST_F(HostDiskTest, DirectoriesOnlyWithMask16AndDotEntriesFirst) {
  EXPECT_EQ(Rows(List("D:\\*.*", 16)),
            "CACHE~1     |12-31-1993|12:00:00am| 0|_H__D_\n"
            "SUB         |12-31-1993|12:00:00am| 0|____D_\n");
  EXPECT_EQ(Rows(List("D:\\SUB\\*.*", 63)),
            ".           |12-31-1993|12:00:00am| 0|____D_\n"
            "..          |12-31-1993|12:00:00am| 0|____D_\n"
            "INNER.TXT   | 1-05-1992| 1:05:08pm| 4|_____A\n");
  EXPECT_EQ(List("D:\\SUB\\*.*", 16).size(), 2u);
}

TEST_F(HostDiskTest, AFileWithAttributeZeroPassesOnlyMask63) {
  testing::RunIn(root_, "setfattr -n user.DOSATTRIB -v '\"0x0\"' plain.txt");
  EXPECT_EQ(List("D:\\PLAIN.TXT", 63).at(0).attributes, DosAttributes{});
  EXPECT_TRUE(List("D:\\PLAIN.TXT", 16).empty());
  EXPECT_TRUE(List("D:\\PLAIN.TXT", 32).empty());
}

TEST_F(HostDiskTest, UpperCasedPathsFindMixedCaseHostNames) {
  const std::vector<FileEntry> rows = List("D:\\SUB\\INNER.TXT", 63);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].size, 4u);
  EXPECT_EQ(FileAttributes(dos_, "D:\\SUB\\INNER.TXT"), DosAttributes{kDosArchive});
}

TEST_F(HostDiskTest, ListingStopsAtTheLastRow) {
  std::vector<FileEntry> rows(2);
  EXPECT_EQ(ListDirectory(dos_, "D:\\*.*", rows, 63).found, 2);
  EXPECT_EQ(rows[1].name, "PROFIL~1    ");
}

TEST_F(HostDiskTest, NoRowsForAMissingPathOrDrive) {
  EXPECT_TRUE(List("D:\\NONE\\*.*", 63).empty());
  EXPECT_TRUE(List("Q:\\*.*", 63).empty());
}

// A directory the host refuses to read lists no rows and is not complete; a directory of no
// matching entries is. Drive E is the same directory with LOCKED refused as the host refuses
// a directory of mode 000, to root too; D's own LOCKED is refused by the host itself where the
// test does not run as root, whom mode 000 does not stop.
TEST_F(HostDiskTest, AnUnreadableHostDirectoryIsNotComplete) {
  testing::RunIn(root_, "mkdir Locked && touch Locked/Inside.txt && chmod 000 Locked");
  drives_.MapVolume('E', std::make_shared<testing::RefusingVolume>(root_, "LOCKED"));
  std::vector<std::string> drives = {"E"};
  if (::geteuid() != 0) drives.push_back("D");
  for (const std::string& drive : drives) {
    SCOPED_TRACE(drive);
    std::vector<FileEntry> rows(5);
    EXPECT_TRUE(ListDirectory(dos_, drive + ":\\*.XYZ", rows, 63).complete);
    const DirectoryListing locked = ListDirectory(dos_, drive + ":\\LOCKED\\*.*", rows, 63);
    EXPECT_EQ(locked.found, 0);
    EXPECT_FALSE(locked.complete);
  }
  testing::RunIn(root_, "chmod 755 Locked");
}

TEST_F(HostDiskTest, FileAttributesTellsPresence) {
  struct Case {
    const char* path;
    std::optional<std::string> letters;
  };
  for (const Case& c : {Case{"D:\\readonly.doc", "R____A"}, Case{"D:\\SUB", "____D_"},
                        Case{"D:\\CACHE~1", "_H__D_"}, Case{"D:\\HID.SYS", "_HS__A"},
                        Case{"D:\\NONE.DOC", std::nullopt}, Case{"D:\\NONE\\X", std::nullopt},
                        Case{"D:\\", std::nullopt}, Case{"Q:\\X", std::nullopt}}) {
    SCOPED_TRACE(c.path);
    const std::optional<DosAttributes> attributes = FileAttributes(dos_, c.path);
    EXPECT_EQ(attributes ? std::optional(AttributeLetters(*attributes)) : std::nullopt, c.letters);
  }
}

TEST_F(HostDiskTest, DiskSpaceIsPositiveAndInWholeClusters) {
  const VolumeSpace space = DiskSpace(dos_, 'D');
  EXPECT_GT(space.TotalBytes(), 0);
  EXPECT_GE(space.FreeBytes(), 0);
  EXPECT_LE(space.FreeBytes(), space.TotalBytes());
  EXPECT_EQ(space.bytesPerSector, 512);
  EXPECT_EQ(space.TotalBytes(), space.totalClusters * space.sectorsPerCluster * 512);
}

TEST(ListDirectoryOnFat, TheLabelAloneAndALowerCasedSubDirectory) {
  const std::string dir = testing::TestDirectory();
  testing::RunIn(
      dir,
      "export MTOOLS_SKIP_CHECK=1 && mkfs.fat -C label.img 1440 -n LABELNAME12 >/dev/null "
      "&& mkfs.fat -C tree.img 1440 >/dev/null && mmd -i tree.img ::SUB && "
      "printf 12345 > f.txt && mcopy -i tree.img f.txt ::SUB/FILE.TXT");
  const Drives drives({"QM4_A=" + dir + "/label.img", "QM4_B=" + dir + "/tree.img"});
  Dos dos(drives);
  std::vector<FileEntry> rows(5);
  ASSERT_EQ(ListDirectory(dos, "A:\\*.*", rows, 63).found, 1);
  EXPECT_EQ(rows[0].name, "LABELNAM.E12");
  EXPECT_EQ(rows[0].attributes, DosAttributes{kDosVolumeLabel});
  EXPECT_EQ(ListDirectory(dos, "A:\\*.*", rows, 16).found, 0);

  ASSERT_EQ(ListDirectory(dos, "b:\\sub\\*.*", rows, 63).found, 3);
  EXPECT_EQ(rows[0].name, ".           ");
  EXPECT_EQ(rows[1].name, "..          ");
  EXPECT_EQ(rows[2].name, "FILE.TXT    ");
  EXPECT_EQ(rows[2].size, 5u);
  EXPECT_TRUE(FileAttributes(dos, "b:\\sub\\file.txt"));
  EXPECT_FALSE(FileAttributes(dos, "B:\\SUB\\NONE.TXT"));
  EXPECT_FALSE(FileAttributes(dos, "A:\\LABELNAM.E12")) << "the label is no file";
}

// A damaged directory lists no rows and says that it could not be read; the rest of the disk
// lists as before.
// A damaged directory gives the entries before the damage, as DOS reads them, and the listing
// is not complete; a listing that has all the rows it wants before the damage never reads it.
TEST(ListDirectoryOnFat, ADamagedDirectoryIsNotComplete) {
  struct Case {
    const char* name;
    std::string make;
    int before;  // the entries before the damage: its first cluster holds 16 slots
  };
  const Case cases[] = {
      {"its first cluster beyond the disk", testing::DocsBeyondTheDisk(), 0},
      {"its chain looping back", testing::DocsLoopingBack(), 16},
  };
  const std::string dir = testing::TestDirectory();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::RunIn(dir, "export MTOOLS_SKIP_CHECK=1 && rm -f disk.img && printf 1 > f && " +
                            c.make + " && mcopy -i disk.img f ::B.TXT");
    const Drives drives({"QM4_A=" + dir + "/disk.img"});
    Dos dos(drives);
    std::vector<FileEntry> rows(30);
    const DirectoryListing root = ListDirectory(dos, "A:\\*.*", rows, 63);
    EXPECT_EQ(root.found, 2);  // DOCS and B.TXT
    EXPECT_TRUE(root.complete);
    const DirectoryListing docs = ListDirectory(dos, "A:\\DOCS\\*.*", rows, 63);
    EXPECT_EQ(docs.found, c.before);
    EXPECT_FALSE(docs.complete);
    if (c.before > 0) {
      const DirectoryListing first = ListDirectory(
          dos, "A:\\DOCS\\*.*", std::span(rows).first(static_cast<std::size_t>(c.before)), 63);
      EXPECT_EQ(first.found, c.before);
      EXPECT_TRUE(first.complete);
    }
  }
}

// A volume of more than 2 GB reports what DOS could: 65535 clusters of 64 sectors of 512
// bytes, just under 2 GB, for both its size and its free space, which an int32 still holds.
TEST(ListDirectoryOnFat, AVolumeOverTwoGigabytesMeasuresJustUnderTwo) {
  const std::string dir = testing::TestDirectory();
  testing::RunIn(dir, "truncate -s 3G big.img && mkfs.fat -F 32 big.img >/dev/null");
  const Drives drives({"QM4_A=" + dir + "/big.img"});
  Dos dos(drives);
  const VolumeSpace space = DiskSpace(dos, 'A');
  EXPECT_EQ(space.totalClusters, 65535);
  EXPECT_EQ(space.freeClusters, 65535);
  EXPECT_EQ(space.sectorsPerCluster, 64);
  EXPECT_EQ(space.bytesPerSector, 512);
  constexpr std::int32_t kLargest = 65535 * 64 * 512;  // 2,147,450,880
  EXPECT_EQ(space.TotalBytes(), kLargest);
  EXPECT_EQ(space.FreeBytes(), kLargest);
}

// DOS's size field is an unsigned double word: FAT32 holds files of 2 GB to 4 GB, whose top
// bit is set.
TEST(ListDirectoryOnFat, ASizeOfTwoGigabytesOrMoreReadsAsItsByteCount) {
  const std::string dir = testing::TestDirectory();
  testing::RunIn(dir,
                 "export MTOOLS_SKIP_CHECK=1 && mkfs.fat -C big.img 1440 >/dev/null && "
                 "printf 1 > f && mcopy -i big.img f ::BIG.ISO && "
                 "at=$(grep -obUa 'BIG     ISO' big.img | head -1 | cut -d: -f1) && "
                 "printf '\\000\\136\\320\\262' | "  // 3,000,000,000 as little-endian bytes
                 "dd of=big.img bs=1 seek=$((at + 28)) conv=notrunc 2>/dev/null");
  const Drives drives({"QM4_A=" + dir + "/big.img"});
  Dos dos(drives);
  std::vector<FileEntry> rows(5);
  ASSERT_EQ(ListDirectory(dos, "A:\\*.*", rows, 63).found, 1);
  EXPECT_EQ(rows[0].name, "BIG.ISO     ");
  EXPECT_EQ(rows[0].size, 3000000000u);
}

}  // namespace
}  // namespace quillmark
