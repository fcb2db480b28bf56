/*
 * Checks how a host directory appears as a DOS drive: attributes, cluster counts, short names,
 * path lookup and failure numbers. Tables test the plain functions first. The fixture then builds
 * a fresh directory tree, to which a test may add files before it opens a HostVolume on it and
 * compares what the volume lists, resolves and reads with what the shell made. The last test
 * compares the listing with a FAT image mounted by the kernel, and is skipped where mounting
 * fails.
 */
#include "platform/disk/host_volume.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/disk/dos_record.h"
#include "platform/disk/host_tree.h"
#include "platform/machine/failure.h"
#include "support/golden.h"

namespace quillmark {
namespace {

using testing::RunIn;

TEST(HostAttributes, FollowModeNameAndDosAttrib) {
  struct Case {
    const char* name;
    bool directory, writable;
    const char* hostName;
    std::optional<std::uint8_t> dosAttrib;
    std::uint8_t attributes;
  };
  // Bits are 0x01 read-only, 0x02 hidden, 0x04 system, 0x10 directory and 0x20 archive. A stored
  // attribute value replaces the defaults, so a dot name no longer hides and archive is not added,
  // but read-only and directory still come from the host: 0x3F on a writable file loses 0x01, 0x08
  // and 0x10 and leaves 0x26, while 0x02 on a read-only file becomes 0x03.
  const Case cases[] = {
      {"plain file", false, true, "a.txt", std::nullopt, 0x20},
      {"no owner write bit", false, false, "a.txt", std::nullopt, 0x21},
      {"dot file", false, true, ".profile", std::nullopt, 0x22},
      {"directory", true, true, "sub", std::nullopt, 0x10},
      {"dot directory", true, true, ".git", std::nullopt, 0x12},
      {"read-only directory", true, false, "sub", std::nullopt, 0x11},
      {"xattr hidden and system, no archive", false, true, "a.txt", 0x06, 0x06},
      {"xattr decides for a dot name", false, true, ".x", 0x20, 0x20},
      {"xattr cannot make a file a directory or read-only", false, true, "a", 0x3F, 0x26},
      {"xattr with a read-only file", false, false, "a", 0x02, 0x03},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HostAttributes(c.directory, c.writable, c.hostName, c.dosAttrib), c.attributes);
  }
}

TEST(ParseDosAttrib, ReadsTextAndSambaRecord) {
  using namespace std::string_literals;
  struct Case {
    const char* name;
    std::string value;
    std::optional<std::uint8_t> bits;
  };
  // The s suffix keeps the zero bytes inside the literals; without it the Samba record would end
  // after its first byte and the text case would lose its NUL.
  const Case cases[] = {
      {"Wine text", "0x22", 0x22},
      {"upper X", "0X6", 0x06},
      {"text with NUL", "0x20\0"s, 0x20},
      {"Samba version 4 record", "\x04\x00\x04\x00\x26\x00\x00\x00\x00\x00\x00\x00"s, 0x26},
      {"garbage", "hello", std::nullopt},
      {"0x without digits", "0x", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseDosAttrib(c.value), c.bits);
  }
}

TEST(DosClusterCounts, DoublesClustersThenCaps) {
  struct Case {
    const char* name;
    std::uint64_t total, free;
    VolumeSpace space;  // sectors per cluster, bytes per sector, free, total
  };
  const std::uint64_t kMb = 1024 * 1024;
  // Sectors per cluster double until the total fits 16 bits, up to 64. For 64 MB there are 131072
  // sectors: two to a cluster still give 65536, one too many, so four give 32768, and 10 MB free
  // is 5120 clusters of 2048 bytes. For 2 TB even 64 leaves 67108864 clusters, so the count is cut
  // to 65535.
  const Case cases[] = {
      {"1.44 MB floppy", 1474560, 1024, {1, 512, 2, 2880}},
      {"32 MB fits one sector per cluster", 32 * kMb - 512, 0, {1, 512, 0, 65535}},
      {"64 MB takes two doublings", 64 * kMb, 10 * kMb, {4, 512, 5120, 32768}},
      {"2 TB: 64 sectors and both counts capped",
       2048 * 1024 * kMb,
       1024 * 1024 * kMb,
       {64, 512, 65535, 65535}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const VolumeSpace s = DosClusterCounts(c.total, c.free);
    EXPECT_EQ(s.sectorsPerCluster, c.space.sectorsPerCluster);
    EXPECT_EQ(s.bytesPerSector, c.space.bytesPerSector);
    EXPECT_EQ(s.freeClusters, c.space.freeClusters);
    EXPECT_EQ(s.totalClusters, c.space.totalClusters);
  }
}

class HostVolumeTest : public ::testing::Test {
 protected:
  // The zone is set before the shell runs, since touch inherits it: dates written by the script
  // and dates read by this process must mean the same local time.
  void SetUp() override {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // Order matters: printf changes the file's time, so the file is touched again, and creating a
    // file in Sub changes the directory's time, so Sub is touched after that. The big files are
    // made by truncate and need not take up their size on the host.
    RunIn(
        root_,
        "mkdir Sub && touch -d '1992-01-05 13:05:08' Sub/Inner.txt 'Long File Name.txt' && "
        "printf 12345 > Sub/Inner.txt && touch -d '1992-01-05 13:05:08' Sub/Inner.txt && "
        "touch -d '2001-02-03 04:05:06' Sub && truncate -s 3G big.bin && truncate -s 5G huge.bin");
  }
  // Initialised before SetUp runs; gtest has already set the current test by then, which
  // TestDirectory needs for the name.
  std::string root_ = testing::TestDirectory();
};

TEST_F(HostVolumeTest, ListsSortedWithDotEntriesInSubDirectories) {
  HostVolume volume(root_);
  const std::vector<VolumeEntry> root = volume.List({});
  ASSERT_EQ(root.size(), 4u);
  // The order is that of the host names by byte, capitals before small letters: Long File
  // Name.txt, Sub, big.bin, huge.bin. Sorted by short name, BIG.BIN would come first.
  EXPECT_EQ(root[0].name, "LONGFI~1.TXT");
  EXPECT_EQ(root[1].name, "SUB");
  EXPECT_EQ(root[1].attributes, 0x10);
  EXPECT_EQ(root[2].name, "BIG.BIN");
  EXPECT_EQ(root[2].size, 3221225472u) << "3 GB fits the unsigned size, as on a FAT disk";
  EXPECT_EQ(root[3].name, "HUGE.BIN");
  EXPECT_EQ(root[3].size, 0xFFFFFFFFu) << "5 GB is clamped, never wrapped";

  const std::vector<VolumeEntry> sub = volume.List({"sub"});
  ASSERT_EQ(sub.size(), 3u);
  EXPECT_EQ(sub[0].name, ".");
  EXPECT_EQ(sub[0].attributes, 0x10);
  // A DOS date packs the years since 1980, the month and the day, so 2001-02-03 is 21, 2, 3. The
  // "." entry carries the date of the directory itself.
  EXPECT_EQ(sub[0].date, (21 << 9) | (2 << 5) | 3);
  EXPECT_EQ(sub[1].name, "..");
  EXPECT_EQ(sub[2].name, "INNER.TXT");
  EXPECT_EQ(sub[2].size, 5u);
  EXPECT_EQ(sub[2].attributes, 0x20);
  EXPECT_EQ(sub[2].date, (12 << 9) | (1 << 5) | 5);
  // DOS time counts seconds in pairs, so 13:05:08 ends in 4.
  EXPECT_EQ(sub[2].time, (13 << 11) | (5 << 5) | 4);
}

TEST_F(HostVolumeTest, ResolvesByCaseAndByShortName) {
  HostVolume volume(root_);
  EXPECT_EQ(volume.ReadFile({"SUB", "INNER.TXT"}), "12345");
  EXPECT_EQ(volume.HostPath({"LONGFI~1.TXT"}), root_ + "/Long File Name.txt");
  EXPECT_EQ(volume.HostPath({"long file name.TXT"}), root_ + "/Long File Name.txt");
  // A new file keeps the spelling asked for, under the directory's host spelling. An existing one
  // resolves to its own host name, so that creating it again does not leave a second file
  // differing only in case.
  EXPECT_EQ(volume.HostPathForCreate({"SUB", "New.Cfg"}), root_ + "/Sub/New.Cfg");
  EXPECT_EQ(volume.HostPathForCreate({"SUB", "INNER.TXT"}), root_ + "/Sub/Inner.txt");
  EXPECT_EQ(volume.Entry({"Sub", "inner.txt"}).name, "INNER.TXT");
}

TEST_F(HostVolumeTest, AnExactSpellingWinsThenTheFirstInSortedOrder) {
  RunIn(root_, "printf 1 > readme.TXT && printf 2 > ReadMe.txt && printf 3 > rEADME.txt");
  HostVolume volume(root_);
  struct Case {
    const char* component;
    const char* host;
  };
  // By byte order ReadMe.txt comes before rEADME.txt and readme.TXT, so it answers spellings that
  // match none of the three exactly.
  for (const Case& c : {Case{"readme.TXT", "readme.TXT"}, Case{"rEADME.txt", "rEADME.txt"},
                        Case{"README.TXT", "ReadMe.txt"}, Case{"Readme.Txt", "ReadMe.txt"}}) {
    SCOPED_TRACE(c.component);
    EXPECT_EQ(volume.HostPath({c.component}), root_ + "/" + c.host);
    EXPECT_EQ(volume.HostPathForCreate({c.component}), root_ + "/" + c.host);
  }
}

// A component is matched by the host name's DOS upper case before any short name, and by
// a short name of its own text as well as by a ~N one.
TEST_F(HostVolumeTest, ResolvesEachKindOfShortName) {
  RunIn(root_, "touch 'My Disk.cfg' 'Your Disk.cfg' yourdisk.CFG 'Long File Names.txt'");
  HostVolume volume(root_);
  struct Case {
    const char* component;
    const char* host;  // none when the component names nothing
  };
  // Your Disk.cfg sorts first and takes the short name YOURDISK.CFG, which pushes yourdisk.CFG to
  // YOURDI~1.CFG. Yet YOURDISK.CFG finds yourdisk.CFG, because its upper-cased host name is tried
  // before short names. LONGFI~1.TXT belongs to the fixture's Long File Name.txt, so the new file
  // gets ~2.
  for (const Case& c :
       {Case{"MYDISK.CFG", "My Disk.cfg"}, Case{"YOURDISK.CFG", "yourdisk.CFG"},
        Case{"YOURDI~1.CFG", "yourdisk.CFG"}, Case{"LONGFI~2.TXT", "Long File Names.txt"},
        Case{"LONGFI~3.TXT", nullptr}, Case{"THEIRDSK.CFG", nullptr}}) {
    SCOPED_TRACE(c.component);
    if (c.host) {
      EXPECT_EQ(volume.HostPath({c.component}), root_ + "/" + c.host);
    } else {
      EXPECT_EQ(testing::FailureNumber([&] { volume.HostPath({c.component}); }), 53);
    }
  }
}

TEST_F(HostVolumeTest, MissingPartsFailAsDosDoes) {
  HostVolume volume(root_);
  struct Case {
    const char* name;
    VolumePath path;
    int number;
  };
  // Number 53 means that the last part is missing, 76 that a part on the way to it is missing or
  // is no directory.
  for (const Case& c : {Case{"missing file", {"SUB", "NONE.TXT"}, 53},
                        Case{"missing directory", {"NONE", "INNER.TXT"}, 76},
                        Case{"a file used as a directory", {"BIG.BIN", "X"}, 76}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(testing::FailureNumber([&] { volume.ReadFile(c.path); }), c.number);
  }
  // Here the last part is itself meant to be a directory, so its absence gives 76 and not 53.
  EXPECT_EQ(testing::FailureNumber([&] { volume.List({"NONE"}); }), 76);
  EXPECT_EQ(testing::FailureNumber([&] { volume.HostPathForCreate({"NONE", "X"}); }), 76);
}

// Symbolic links are followed only inside the mapped directory and never back up the way
// they came: a link out of the drive, or one that loops, is listed as the link itself, a
// file, and cannot be entered.
TEST_F(HostVolumeTest, LinksOutOfTheDriveOrInALoopAreListedNotFollowed) {
  // The drive sits one level below the scratch directory, so that Up and Outside.txt have real
  // targets outside it. Relative targets count from the link's own directory: Sub/Deeper/Across
  // climbs to the drive's root and ends in Other, which is not one of the directories above it.
  RunIn(root_,
        "printf secret > secret.txt && mkdir -p drive/Sub/Deeper && "
        "printf 12345 > drive/Sub/Inner.txt && mkdir drive/Other && touch drive/Other/O.txt && "
        "cd drive && "
        "ln -s /etc Etc && ln -s .. Up && ln -s ../secret.txt Outside.txt && ln -s Self Self && "
        "ln -s .. Sub/Back && ln -s . Sub/Here && ln -s ../.. Sub/Deeper/Top && "
        "ln -s Sub Docs && ln -s Sub/Inner.txt Note.txt && ln -s ../../Other Sub/Deeper/Across && "
        "ln -s Missing Dangling");
  HostVolume volume(root_ + "/drive");
  struct Case {
    const char* name;
    VolumePath directory;
    std::string entry;
    std::uint8_t attributes;
    std::size_t listed = 0;  // the entries of a directory it leads to
    int readFailure = 70;    // what reading it as a file fails with: a link never read through
  };
  const Case cases[] = {
      {"a link out of the drive to a directory", {}, "ETC", kDosArchive},
      {"a link to the drive's parent", {}, "UP", kDosArchive},
      {"a link to a file outside", {}, "OUTSIDE.TXT", kDosArchive},
      {"a link to itself", {}, "SELF", kDosArchive},
      {"a link to the directory above", {"SUB"}, "BACK", kDosArchive},
      {"a link to its own directory", {"SUB"}, "HERE", kDosArchive},
      {"a link to the root two levels up", {"SUB", "DEEPER"}, "TOP", kDosArchive},
      // ".", "..", BACK, DEEPER, HERE and INNER.TXT
      {"a link to a directory inside", {}, "DOCS", kDosDirectory, 6, 75},
      {"a link to a file inside", {}, "NOTE.TXT", kDosArchive, 0, 0},
      {"a link to a directory beside, not above",
       {"SUB", "DEEPER"},
       "ACROSS",
       kDosDirectory,
       3,
       75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<VolumeEntry> listed;
    // The entry is copied because the listed vector lives only as long as this loop.
    for (const VolumeEntry& e : volume.List(c.directory)) {
      if (e.name == c.entry) listed = e;
    }
    ASSERT_TRUE(listed.has_value());
    EXPECT_EQ(listed->attributes, c.attributes);
    VolumePath inside = c.directory;
    inside.push_back(c.entry);
    // A lookup by path must judge the link exactly as the listing does.
    EXPECT_EQ(volume.Entry(inside).attributes, c.attributes);
    if (c.attributes == kDosDirectory) {
      EXPECT_EQ(volume.List(inside).size(), c.listed);
    } else {
      EXPECT_EQ(testing::FailureNumber([&] { volume.List(inside); }), 76);
    }
    EXPECT_EQ(testing::FailureNumber([&] { volume.ReadFile(inside); }), c.readFailure);
    // Reading in pieces must refuse the same links with the same number as reading whole.
    EXPECT_EQ(testing::FailureNumber([&] { volume.ReadFileData(inside, [](auto) {}); }),
              c.readFailure);
  }
  EXPECT_EQ(volume.ReadFile({"NOTE.TXT"}), "12345");
  EXPECT_EQ(volume.Entry({"NOTE.TXT"}).size, 5u);  // the file it leads to
  // A link to a missing target is left out altogether, unlike Self, which loops but is listed.
  for (const VolumeEntry& e : volume.List({})) EXPECT_NE(e.name, "DANGLING");
}

// What a listing leaves out is not there to be read either: a FIFO would hold the read up
// until a writer came, a device would be read without end.
TEST_F(HostVolumeTest, AFifoASocketOrADeviceIsNoFileToRead) {
  RunIn(root_,
        "mkdir drive && cd drive && mkfifo Pipe && ln -s /dev/zero Zero && "
        "python3 -c 'import socket; socket.socket(socket.AF_UNIX).bind(\"Sock\")'");
  HostVolume volume(root_ + "/drive");
  for (const char* name : {"PIPE", "SOCK"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(testing::FailureNumber([&] { volume.ReadFile({name}); }), 53);
  }
  // Zero is a link that leads out of the drive, so it fails with 70 as other such links do, not
  // with 53.
  EXPECT_EQ(testing::FailureNumber([&] { volume.ReadFile({"ZERO"}); }), 70);
}

TEST_F(HostVolumeTest, SpaceStaysBelowTwoGigabytes) {
  const VolumeSpace space = HostVolume(root_).Space();
  EXPECT_EQ(space.bytesPerSector, 512);
  EXPECT_GT(space.totalClusters, 0);
  // The host's real free space varies, so only bounds are checked. The largest counts, 65535
  // clusters of 64 sectors, make 2147450880 bytes, just under the limit; the product is taken in
  // 64 bits so that it cannot wrap and pass by mistake.
  EXPECT_LE(std::uint64_t{space.totalClusters} * space.sectorsPerCluster * 512, 0x7FFFFFFFull);
}

// A FAT image mounted as vfat shows its own short names and attributes. Needs a kernel with
// vfat and the right to mount; elsewhere the test is skipped.
TEST(HostVolumeOnVfat, UsesTheKernelsShortNamesAndAttributes) {
  const std::string dir = testing::TestDirectory();
  testing::RunIn(dir,
                 "export MTOOLS_SKIP_CHECK=1 && mkfs.fat -C disk.img 1440 >/dev/null && "
                 "printf x > long.txt && mcopy -i disk.img long.txt '::A Long Name.txt' && "
                 "mcopy -i disk.img long.txt ::PLAIN.TXT && mattrib -i disk.img +h +s -a "
                 "::PLAIN.TXT && mkdir mnt");
  if (std::system(
          ("mount -o loop,ro '" + dir + "/disk.img' '" + dir + "/mnt' 2>/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "vfat cannot be mounted here";
  }
  std::vector<VolumeEntry> entries;
  // An exception is swallowed so that umount still runs and leaves no image mounted; entries then
  // stays empty and the size check below fails the test.
  try {
    entries = HostVolume(dir + "/mnt").List({});
  } catch (...) {
  }
  testing::RunIn(dir, "umount mnt");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "ALONGN~1.TXT");
  EXPECT_EQ(entries[0].attributes, 0x20);
  EXPECT_EQ(entries[1].name, "PLAIN.TXT");
  // Hidden and system, 0x02 and 0x04, as mattrib set them, with archive cleared.
  EXPECT_EQ(entries[1].attributes, 0x06);
}

}  // namespace
}  // namespace quillmark
