/*
 * Tests the FAT reader against disk images made by mkfs.fat and mtools. MakeImage formats a
 * fixture, Populate fills it with known files, and the tests compare what the volume gives with
 * mdir's listing, with the host files and with fixed DOS figures. Other tests load an image into
 * memory, where LoggedSectors records each read or a few bytes are changed to damage the disk, and
 * then walk the whole tree. The tables depend on each other: fixture positions, file order and the
 * offsets of the 1.44 MB layout are used by number further down.
 */
#include "platform/disk/fat/fat_volume.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/machine/failure.h"
#include "platform/text/cp437.h"
#include "support/dos_stamp.h"
#include "support/golden.h"

namespace quillmark {
namespace {

using testing::DosDate;
using testing::DosTime;

// Every tool runs with a fixed clock zone and language, so dates and texts do not depend on
// the machine.
constexpr char kToolEnvironment[] = "export MTOOLS_SKIP_CHECK=1 TZ=UTC LANG=C LC_ALL=C; ";

// A command that fails is recorded as a test failure with its output, but the caller carries on
// with whatever was printed.
std::string Run(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen((kToolEnvironment + command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return output;
  }
  char buffer[4096];
  while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, got);
  // Reading to the end comes first: closing a pipe that the command is still writing to could make
  // the command fail.
  int status = ::pclose(pipe);
  EXPECT_EQ(status, 0) << command << "\n" << output;
  return output;
}

// The DOS error number a step fails with, 0 when it succeeds.
int FailureOf(const std::function<void()>& step) {
  // Only Failure is turned into a number. Another exception passes through and fails the test.
  try {
    step();
  } catch (const Failure& failure) {
    return failure.number();
  }
  return 0;
}

// The text must not hold a single quote itself, as that would end the quoting in the shell.
std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}

// Read whole rather than a character at a time: the FAT32 images are 64 MB.
std::string ReadHostFile(const std::string& path) {
  // A file that can't be opened gives an empty string, not an error.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return std::move(bytes).str();
}

void WriteHostFile(const std::string& path, const std::string& bytes) {
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // a tool is run on it.
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Pattern(std::size_t length, int seed) {
  std::string bytes(length, '\0');
  // The bytes repeat after 251, which doesn't divide a sector, so sectors read in the wrong order
  // show up. With seed 1, byte 0 is 1 and byte 512 is (3584 + 1) % 251 = 71.
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>((i * 7 + seed) % 251);
  return bytes;
}

// A host file with known content and modification time, to be copied onto an image.
struct HostFile {
  // The name on the host. The tests look the file up by the short name that mtools derives from
  // it.
  const char* hostName;
  std::size_t size;
  const char* modified;  // local time under TZ=UTC
};
// The order counts: it sets each file's seed and the order of copying. The first long name becomes
// LONGFI~1.TEX, the one the tests look for. DATA.BIN must span at least two clusters in a row,
// since one of the damages bends its second link. Odd seconds, as in 09:10:11, come back even
// because DOS stores them halved.
constexpr HostFile kRootFiles[] = {
    {"readme.txt", 7, "1999-12-31 23:59:58"},
    {"gone.txt", 10, "2001-01-01 00:00:00"},  // deleted again: leaves a 0xE5 slot
    {"Long file name.text", 1500, "2010-01-01 00:00:02"},
    {"Long file name two.text", 20, "2010-01-01 12:00:00"},
    {"data.bin", 20000, "2005-06-15 12:34:56"},  // many clusters on every type
    {"zero.txt", 0, "2022-02-28 13:14:15"},
    {"hidden.sys", 33, "1985-07-08 09:10:11"},
    {"ro.txt", 3, "2107-12-31 23:59:58"},
};

// The tree every fixture holds: files of known dates and attributes, three levels of
// directories, long names that give NAME~1 short names, a deleted entry and a directory of
// more than one cluster.
void Populate(const std::string& image, const std::string& work) {
  std::string files = work + "/files";
  std::filesystem::create_directories(files + "/many");
  std::string copyAll;
  // The seed goes up before it is used, so the first file has seed 1 and files of equal bytes are
  // not produced by accident.
  for (int seed = 0; const HostFile& f : kRootFiles) {
    std::string path = files + "/" + f.hostName;
    WriteHostFile(path, Pattern(f.size, ++seed));
    // The time is set after the content is written, as writing would change it again.
    Run("touch -d " + Quoted(f.modified) + " " + Quoted(path));
    copyAll += " " + Quoted(path);
  }
  std::string manyFiles;
  // Sizes run from 0 to 1443 bytes in steps of 37, so there is an empty file as well as files of
  // one, two and three 512-byte sectors. With "." and ".." the directory needs at least 42 slots,
  // 1344 bytes, which is three clusters where a cluster is one sector.
  for (int i = 0; i < 40; ++i) {
    std::string path = files + "/many/file" + std::to_string(i) + ".dat";
    WriteHostFile(path, Pattern(static_cast<std::size_t>(i * 37), i));
    Run("touch -d '2015-05-05 05:05:" + std::to_string(10 + i) + "' " + Quoted(path));
    manyFiles += " " + Quoted(path);
  }
  std::string i = " -i " + Quoted(image);
  // The -m option carries the host file's modification time over. Without it the entries would
  // have the time of the copy, and the expected dates would not match.
  Run("mcopy -m" + i + copyAll + " ::/");
  // The archive bit that the copy set stays, so HIDDEN.SYS ends with 0x20 + 0x04 + 0x02 = 0x26.
  Run("mattrib" + i + " +h +s ::HIDDEN.SYS");
  Run("mattrib" + i + " +r ::RO.TXT");
  // The directories' own dates, and those of their "." and "..", come from the clock.
  Run("'" QM_SOURCE_DIR "/demo/fixed-clock' '2021-06-07 08:09:10' mmd" + i +
      " ::ONE ::ONE/TWO ::ONE/TWO/THREE ::MANY");
  // The files below directories can only follow mmd, which makes the directories. They are copies
  // of root files, so the read test compares them with the same host files.
  Run("mcopy -m" + i + " " + Quoted(files + "/readme.txt") + " ::ONE/A.TXT");
  Run("mcopy -m" + i + " " + Quoted(files + "/data.bin") + " ::ONE/TWO/B.BIN");
  Run("mcopy -m" + i + " " + Quoted(files + "/ro.txt") + " ::ONE/TWO/THREE/C");
  Run("mcopy -m" + i + manyFiles + " ::MANY/");
  Run("mattrib" + i + " +h ::MANY");
  // Deleted last, so that nothing takes their slots again.
  Run("mdel" + i + " ::GONE.TXT ::MANY/FILE20.DAT");
}

struct Fixture {
  const char* name;
  // The last number is the size in blocks of 1024 bytes, so 1440 is a 1.44 MB floppy.
  const char* mkfsOptions;  // after mkfs.fat -C <image>
  // Whether the volume is put behind a partition table in a larger image instead of starting at
  // byte 0.
  bool behindMbr;
};
// Tests pick some of these by position: 0 is the 1.44 MB floppy whose offsets are fixed below, 1
// the 720 KB floppy and 2 the FAT16 disk for the long directory. Add new fixtures at the end. The
// labels are all eleven characters long, which fills the field.
constexpr Fixture kFixtures[] = {
    {"fat12_1440", "-n QUILLMARK12 1440", false},
    {"fat12_720", "-n LABELNAME11 720", false},
    {"fat16", "-F 16 -n FAT16VOLUME 16384", false},
    {"fat32", "-F 32 -n FAT32VOLUME 65536", false},
    {"fat16_4096", "-S 4096 -s 1 -F 16 -n 'BIG SECTORS' 65536", false},  // sector size and a blank
    {"fat16_mbr", "-F 16 -s 1 -n PARTITIONED 8192", true},
};

constexpr std::uint64_t kPartitionStart = 2048;  // in 512-byte sectors, as partitioners align

// A master boot record whose first table entry is a FAT16 partition of `sectors`.
std::string MasterBootRecord(std::uint64_t sectors) {
  // All other bytes stay zero, including those where a boot sector would have its sector size, so
  // the volume has to be found through the table.
  std::string mbr(512, '\0');
  std::size_t entry = 446 + 16;  // the second entry: the first is left empty on purpose
  mbr[entry + 4] = 0x06;
  // Start and length are 32-bit numbers, low byte first: 2048 is 0x800 and is stored as 00 08 00
  // 00.
  for (int b = 0; b < 4; ++b) {
    mbr[entry + 8 + b] = static_cast<char>(kPartitionStart >> (8 * b));
    mbr[entry + 12 + b] = static_cast<char>(sectors >> (8 * b));
  }
  mbr[510] = '\x55';
  mbr[511] = '\xAA';
  return mbr;
}

// Makes the fixture's image in `work` and returns its path. The mtools image argument that
// reaches its volume is in `*toolImage`.
std::string MakeImage(const Fixture& f, const std::string& work, std::string* toolImage) {
  std::string volume = work + "/" + f.name + ".vol";
  Run("mkfs.fat -C " + Quoted(volume) + " " + f.mkfsOptions + " >/dev/null");
  // Filled while the volume is still a file of its own, so the tools need no offset to reach it.
  Populate(volume, work);
  *toolImage = volume;
  if (!f.behindMbr) return volume;
  std::string disk = work + "/" + f.name + ".img";
  std::string partition = ReadHostFile(volume);
  // The count is in 512-byte sectors: a volume of 8192 blocks gives 16384.
  std::string bytes = MasterBootRecord(partition.size() / 512);
  // Padding up to byte 1048576 puts the volume exactly where the table entry says it starts.
  bytes.resize(kPartitionStart * 512, '\0');
  WriteHostFile(disk, bytes + partition);
  *toolImage = disk + "@@" + std::to_string(kPartitionStart * 512);
  return disk;
}

// One line of a listing in the form both sides can give: name and extension columns, size or
// <DIR>, date and the time to the minute (all that mdir shows).
std::string ListingLine(const VolumeEntry& e) {
  std::string name = e.name;
  std::string extension;
  // A dot in first place belongs to "." and "..", which stay whole in the name column. For
  // README.TXT the dot is at 6, giving README and TXT.
  if (std::size_t dot = name.find('.'); dot != std::string::npos && dot != 0) {
    extension = name.substr(dot + 1);
    name.resize(dot);
  }
  char line[80];
  // The date packs years since 1980, month and day into 7, 4 and 5 bits: 0x279F gives 19, 12 and
  // 31, so 1999-12-31. Seconds are left out because mdir doesn't show them.
  std::snprintf(line, sizeof line, "%-8s %-3s %s %04d-%02d-%02d %2d:%02d", name.c_str(),
                extension.c_str(), (e.attributes & 0x10) ? "<DIR>" : std::to_string(e.size).c_str(),
                1980 + (e.date >> 9), (e.date >> 5) & 15, e.date & 31, e.time >> 11,
                (e.time >> 5) & 63);
  return line;
}

struct MdirListing {
  // Stays empty when mdir prints no label line.
  std::string label;
  std::vector<std::string> lines;
};

// mdir's entry lines: the name and extension columns, then the size or <DIR>, the date and the
// time ("A        TXT         3 2020-03-04   5:06").
MdirListing Mdir(const std::string& toolImage, const std::string& directory) {
  constexpr char kLabel[] = " Volume in drive : is ";
  MdirListing listing;
  std::istringstream output(
      Run("mdir -a -i " + Quoted(toolImage) + " " + Quoted("::" + directory)));
  for (std::string line; std::getline(output, line);) {
    if (line.starts_with(kLabel)) {
      listing.label = line.substr(sizeof kLabel - 1);
      // For a label of blanks only, nothing is found, and the position plus one wraps to 0, which
      // erases it all.
      listing.label.erase(listing.label.find_last_not_of(' ') + 1);
    }
    // In an entry line, column 8 is the blank between name and extension. This drops short lines
    // and many of the headings; the date test below drops the rest.
    if (line.size() < 13 || line[8] != ' ') continue;
    std::istringstream fields(line.substr(12));
    std::string size, date, time;
    // Only three fields are taken, so a long name that follows the time on the line is left
    // unread.
    fields >> size >> date >> time;
    if (date.size() != 10 || date[4] != '-' || time.find(':') == std::string::npos) continue;
    // mtools shows names that Windows NT marked lower-case in lower case; DOS shows them as
    // they are stored.
    auto column = [&](std::size_t at, std::size_t width) {
      std::string s = UpperCase(line.substr(at, width));
      // Trailing blanks go, as the format below pads the columns again; an empty extension becomes
      // an empty string.
      return s.erase(s.find_last_not_of(' ') + 1);
    };
    char text[80];
    // Reading the fields dropped the blank before a one-digit hour. The width of 5 turns "5:06"
    // back into " 5:06", which is what ListingLine prints.
    std::snprintf(text, sizeof text, "%-8s %-3s %s %s %5s", column(0, 8).c_str(),
                  column(9, 3).c_str(), size.c_str(), date.c_str(), time.c_str());
    listing.lines.push_back(text);
  }
  return listing;
}

// Gives "/ONE/TWO" for two parts and "/" for the root. The same text serves mdir, the traces and
// the names of failed steps.
std::string PathText(const VolumePath& path) {
  std::string text;
  for (const std::string& part : path) text += "/" + part;
  return text.empty() ? "/" : text;
}

// Visits every directory below `directory` (itself included), skipping "." and "..".
void WalkDirectories(
    Volume& volume, const VolumePath& directory,
    const std::function<void(const VolumePath&, std::vector<VolumeEntry>)>& visit) {
  std::vector<VolumeEntry> entries = volume.List(directory);
  // The visitor gets a copy of the list, so it can't disturb the loop below. A directory is
  // visited before those inside it.
  visit(directory, entries);
  for (const VolumeEntry& e : entries) {
    // Following "." or ".." would lead back to this directory or its parent and never end.
    if (!(e.attributes & 0x10) || e.name == "." || e.name == "..") continue;
    VolumePath below = directory;
    below.push_back(e.name);
    WalkDirectories(volume, below, visit);
  }
}

// The result still has its line break, which does no harm as long as it is only compared with
// another result.
std::string Sha256(const std::string& path) {
  return Run("sha256sum " + Quoted(path) + " | cut -d' ' -f1");
}

TEST(FatVolume, EveryDirectoryAgreesWithMdir) {
  for (const Fixture& f : kFixtures) {
    SCOPED_TRACE(f.name);
    std::string work = testing::ScratchDirectory(std::string("fat_mdir_") + f.name);
    std::string toolImage;
    std::string image = MakeImage(f, work, &toolImage);
    // Taken before the volume is opened and again after it is closed: reading must not change a
    // byte of the image.
    std::string checksum = Sha256(image);
    std::unique_ptr<Volume> volume = OpenFatVolume(image);
    int directories = 0;
    WalkDirectories(*volume, {}, [&](const VolumePath& path, std::vector<VolumeEntry> entries) {
      SCOPED_TRACE(PathText(path));
      ++directories;
      MdirListing expected = Mdir(toolImage, PathText(path));
      std::vector<std::string> lines;
      std::string label;
      for (const VolumeEntry& e : entries) {
        if (e.attributes & 0x08) {
          // A label is decoded like a file name, so an eleven-byte one has a dot after the eighth
          // character. Leaving out position 8 turns QUILLMAR.K12 back into QUILLMARK12.
          label = e.name.substr(0, 8) + (e.name.size() > 8 ? e.name.substr(9) : "");
        } else {
          lines.push_back(ListingLine(e));
        }
      }
      EXPECT_EQ(lines, expected.lines);
      // Only the root holds the label entry, while mdir may print the label for every directory.
      if (path.empty()) {
        EXPECT_EQ(label, expected.label);
      }
    });
    EXPECT_EQ(directories, 5);  // the root, ONE, TWO, THREE and MANY
    // Closed before the second checksum, so that anything written on closing would show too.
    volume.reset();
    EXPECT_EQ(Sha256(image), checksum);
  }
}

// Points into the given vector, so the result is good only while that vector lives unchanged. Case
// counts here, unlike in the volume's own lookup; null means that no entry has the name.
const VolumeEntry* Named(const std::vector<VolumeEntry>& entries, const std::string& name) {
  for (const VolumeEntry& e : entries) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

std::string MakeFloppy(const std::string& testName, std::string* work = nullptr) {
  // Each caller passes its own name so that tests don't work in one another's directory.
  std::string dir = testing::ScratchDirectory(testName);
  if (work != nullptr) *work = dir;
  std::string toolImage;
  return MakeImage(kFixtures[0], dir, &toolImage);
}

TEST(FatVolume, EntriesCarryTheirDiskFields) {
  std::string image = MakeFloppy("fat_entries");
  std::unique_ptr<Volume> volume = OpenFatVolume(image);
  std::vector<VolumeEntry> root = volume->List({});
  ASSERT_FALSE(root.empty());
  EXPECT_EQ(root[0].name, "QUILLMAR.K12");  // the label's 11 bytes split like a file name
  EXPECT_EQ(root[0].attributes, 0x08);

  struct Expected {
    const char* name;
    std::uint8_t attributes;
    std::uint16_t time;
    std::uint16_t date;
    std::uint32_t size;
  };
  const Expected kEntries[] = {
      {"README.TXT", 0x20, DosTime(23, 59, 58), DosDate(1999, 12, 31), 7},
      {"LONGFI~1.TEX", 0x20, DosTime(0, 0, 2), DosDate(2010, 1, 1), 1500},
      {"HIDDEN.SYS", 0x26, DosTime(9, 10, 10), DosDate(1985, 7, 8), 33},  // seconds halved
      {"RO.TXT", 0x21, DosTime(23, 59, 58), DosDate(2107, 12, 31), 3},
      {"ZERO.TXT", 0x20, DosTime(13, 14, 14), DosDate(2022, 2, 28), 0},
      {"MANY", 0x12, DosTime(8, 9, 10), DosDate(2021, 6, 7), 0},
  };
  for (const Expected& x : kEntries) {
    SCOPED_TRACE(x.name);
    const VolumeEntry* e = Named(root, x.name);
    // Ends the test on a missing entry, as the lines below read through the pointer.
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->attributes, x.attributes);
    EXPECT_EQ(e->time, x.time);
    EXPECT_EQ(e->date, x.date);
    EXPECT_EQ(e->size, x.size);
  }

  // The deleted file still has its slot on the disk, but no entry.
  EXPECT_NE(ReadHostFile(image).find("\xE5ONE    TXT"), std::string::npos);
  EXPECT_EQ(Named(root, "GONE.TXT"), nullptr);
  std::vector<VolumeEntry> many = volume->List({"MANY"});
  // The entries are ".", ".." and the forty files less FILE20.DAT, which was deleted.
  EXPECT_EQ(many.size(), 2u + 39u);
  EXPECT_EQ(Named(many, "FILE20.DAT"), nullptr);

  // The parts are given in mixed case on purpose: lookup must ignore case.
  std::vector<VolumeEntry> three = volume->List({"one", "Two", "THREE"});
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[0].name, ".");
  EXPECT_EQ(three[1].name, "..");
  EXPECT_EQ(three[2].name, "C");  // no extension, no dot
  EXPECT_EQ(three[0].date, DosDate(2021, 6, 7));
}

TEST(FatVolume, ReadsEveryFileAsItWasCopied) {
  for (const Fixture& f : kFixtures) {
    SCOPED_TRACE(f.name);
    std::string work = testing::ScratchDirectory(std::string("fat_read_") + f.name);
    std::string toolImage;
    std::unique_ptr<Volume> volume = OpenFatVolume(MakeImage(f, work, &toolImage));
    auto host = [&](const std::string& name) { return ReadHostFile(work + "/files/" + name); };
    struct Read {
      VolumePath path;
      std::string hostName;
    };
    // Paths mix upper and lower case, and DATA.BIN and README.TXT are read both from the root and
    // from below it, which covers lookup at each depth.
    std::vector<Read> reads = {
        {{"readme.txt"}, "readme.txt"},
        {{"LONGFI~1.TEX"}, "Long file name.text"},
        {{"data.BIN"}, "data.bin"},
        {{"zero.txt"}, "zero.txt"},
        {{"HIDDEN.SYS"}, "hidden.sys"},
        {{"one", "a.txt"}, "readme.txt"},
        {{"ONE", "TWO", "B.BIN"}, "data.bin"},
        {{"one", "two", "three", "c"}, "ro.txt"},
    };
    for (int n = 0; n < 40; ++n) {
      // File 20 is the deleted one.
      if (n != 20)
        reads.push_back({{"many", "FILE" + std::to_string(n) + ".DAT"},
                         "many/file" + std::to_string(n) + ".dat"});
    }
    for (const Read& r : reads) {
      SCOPED_TRACE(PathText(r.path));
      EXPECT_EQ(volume->ReadFile(r.path), host(r.hostName));
    }
  }
}

TEST(FatVolume, SerialAsMkfsGaveIt) {
  const std::string work = testing::ScratchDirectory("fat_serial");
  struct Case {
    const char* options;
    std::uint32_t serial;
  };
  for (const Case& c :
       {Case{"-i 1234ABCD 1440", 0x1234ABCD}, Case{"-F 32 -i 0BADF00D 65536", 0x0BADF00D}}) {
    SCOPED_TRACE(c.options);
    const std::string image = work + "/serial.img";
    // The -C option creates the image file, so the one that the case before left behind has to go
    // first.
    std::filesystem::remove(image);
    // Qualified because a test body is a member of a class derived from ::testing::Test, whose own
    // Run would be found first.
    quillmark::Run("mkfs.fat -C " + Quoted(image) + " " + c.options + " >/dev/null");
    EXPECT_EQ(OpenFatVolume(image)->Serial(), c.serial);
  }
}

TEST(FatVolume, MissingPathsFailAsDosDoes) {
  std::unique_ptr<Volume> volume = OpenFatVolume(MakeFloppy("fat_missing"));
  struct Case {
    const char* name;
    bool read;  // ReadFile, else List
    VolumePath path;
    int number;
  };
  // A missing or unfit directory part gives 76, whatever is asked of it; a missing last part of a
  // file path gives 53. Something that exists but is a directory gives 75 when read as a file.
  const Case kCases[] = {
      {"no such directory", false, {"NOPE"}, 76},
      {"a file listed as a directory", false, {"README.TXT"}, 76},
      {"a deleted name", false, {"GONE.TXT"}, 76},
      {"no such file", true, {"NOPE.TXT"}, 53},
      {"a file below a missing directory", true, {"NOPE", "A.TXT"}, 76},
      {"a file below a file", true, {"README.TXT", "A.TXT"}, 76},
      {"the volume label is no file", true, {"QUILLMAR.K12"}, 53},
      {"a directory read as a file", true, {"ONE"}, 75},
      {"the root read as a file", true, {}, 75},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Both branches are cast to void because a conditional needs one common type, and the two
    // calls return different ones.
    EXPECT_EQ(
        FailureOf([&] { c.read ? (void)volume->ReadFile(c.path) : (void)volume->List(c.path); }),
        c.number);
  }
}

// A UNIX socket: opening one fails with ENXIO, as a floppy drive without a disk does.
class SocketFile {
 public:
  explicit SocketFile(const std::string& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copying stops one byte short of the array, and the address starts zeroed, so the path always
    // ends in a zero. A longer path would be cut.
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    // It is bind that creates the file at the path; a socket alone has none.
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  }
  ~SocketFile() { ::close(fd_); }

 private:
  int fd_;
};

TEST(OpenFatVolume, FailsOnWhatIsNoFatVolume) {
  std::string work = testing::ScratchDirectory("fat_open");
  WriteHostFile(work + "/short.img", std::string(100, '\xF6'));
  // Stays open until the end of the test, so the path names a bound socket while the cases run.
  SocketFile socket(work + "/drive");
  const struct {
    const char* name;
    std::string path;
    int number;
  } kCases[] = {
      {"missing image", work + "/missing.img", 71},
      {"missing directory of the image", work + "/missing/a.img", 71},
      {"a directory", work, 72},
      {"an image shorter than a sector", work + "/short.img", 72},
      {"no medium (ENXIO)", work + "/drive", 71},
      {"a read error (EIO: offset 0 of a process's memory is never mapped)", "/proc/self/mem", 57},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FailureOf([&] { OpenFatVolume(c.path); }), c.number);
  }
}

// DOS's free bytes are the free clusters times the cluster size; mdir counts the same FAT.
std::uint64_t MdirFreeBytes(const std::string& toolImage) {
  std::string output = Run("mdir -a -i " + Quoted(toolImage) + " ::");
  std::size_t end = output.find(" bytes free");
  EXPECT_NE(end, std::string::npos) << output;
  std::string digits;
  // Starts after the last line break before the text, or at 0 if there is none, and gathers what
  // isn't a blank: "1 456 128" becomes 1456128.
  for (std::size_t at = output.rfind('\n', end) + 1; at < end; ++at) {
    if (output[at] != ' ') digits += output[at];  // "1 456 128"
  }
  return std::stoull(digits);
}

TEST(FatVolume, SpaceInDosClusterCounts) {
  for (const Fixture& f : kFixtures) {
    SCOPED_TRACE(f.name);
    std::string work = testing::ScratchDirectory(std::string("fat_space_") + f.name);
    std::string toolImage;
    FatVolume volume(OpenSectorFile(MakeImage(f, work, &toolImage)));
    VolumeSpace space = volume.Space();
    // Widened before multiplying, so the product is computed in 64 bits, as are the byte counts
    // made from it.
    std::uint64_t cluster = std::uint64_t{space.sectorsPerCluster} * space.bytesPerSector;
    std::uint64_t freeBytes = space.freeClusters * cluster;
    std::uint64_t mdirFree = MdirFreeBytes(toolImage);
    EXPECT_LE(freeBytes, mdirFree);
    EXPECT_LT(mdirFree - freeBytes, cluster);  // a scaled count loses less than one cluster
    const FatGeometry& g = volume.geometry();
    if (g.clusterCount <= 65535) {
      EXPECT_EQ(space.totalClusters, g.clusterCount);
      EXPECT_EQ(space.sectorsPerCluster, g.sectorsPerCluster);
    } else {
      // Clusters doubled until the count fits 16 bits, as DOS reported a large drive.
      EXPECT_LE(cluster, 32768u);
      // How many real clusters make one reported cluster. For 130000 clusters a factor of 2 gives
      // 65000, which fits 16 bits; half that factor leaves 130000, which doesn't, so 2 is the
      // smallest that will do.
      std::uint32_t factor = space.sectorsPerCluster / g.sectorsPerCluster;
      EXPECT_EQ(space.totalClusters, g.clusterCount / factor);
      EXPECT_GT(g.clusterCount / (factor / 2), 65535u);
    }
  }
  std::string work = testing::ScratchDirectory("fat_space_floppies");
  std::string toolImage;
  // The figures DOS reports for an empty-formatted floppy of each size.
  VolumeSpace hd = OpenFatVolume(MakeImage(kFixtures[0], work, &toolImage))->Space();
  // A floppy of 2880 sectors less 33 for boot sector, FATs and root directory leaves 2847 clusters
  // of one sector.
  EXPECT_EQ(hd.totalClusters, 2847);
  EXPECT_EQ(hd.sectorsPerCluster, 1);
  EXPECT_EQ(hd.bytesPerSector, 512);
  VolumeSpace dd = OpenFatVolume(MakeImage(kFixtures[1], work, &toolImage))->Space();
  // 713 clusters of two sectors take 1426 of the 1440 sectors and leave 14 for the rest.
  EXPECT_EQ(dd.totalClusters, 713);
  EXPECT_EQ(dd.sectorsPerCluster, 2);
}

// An image in memory whose every read is logged.
class LoggedSectors : public SectorSource {
 public:
  using Log = std::vector<std::pair<std::uint64_t, std::size_t>>;
  LoggedSectors(std::string_view image, Log& log) : image_(MemorySectors(image)), log_(log) {}
  std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) override {
    // Logs the length asked for, not the length delivered, and does so before reading, so a read
    // that fails is on record too.
    log_.emplace_back(offset, buffer.size());
    return image_->ReadAt(offset, buffer);
  }

 private:
  std::unique_ptr<SectorSource> image_;
  // A reference, because the volume takes over the source while the test goes on looking at the
  // log. The log must therefore outlive the volume, and the tests declare it first.
  Log& log_;
};

// Lists every directory and reads every file of a volume, recording which steps failed.
void WalkEverything(Volume& volume, const VolumePath& directory, std::vector<std::string>& failed,
                    int depth = 0) {
  // Stays empty when listing fails, so the loop below does nothing and the walk goes on with the
  // next directory.
  std::vector<VolumeEntry> entries;
  try {
    entries = volume.List(directory);
  } catch (const Failure& failure) {
    // The text has the form "list /MANY: 72", which the damage table names as its failing step.
    failed.push_back("list " + PathText(directory) + ": " + std::to_string(failure.number()));
  }
  for (const VolumeEntry& e : entries) {
    VolumePath below = directory;
    below.push_back(e.name);
    // The volume label is no file, and reading it would add a failure that has nothing to do with
    // damage.
    if (e.attributes & 0x08) continue;
    if (!(e.attributes & 0x10)) {
      try {
        volume.ReadFile(below);
      } catch (const Failure& failure) {
        failed.push_back("read " + PathText(below) + ": " + std::to_string(failure.number()));
      }
    } else if (e.name != "." && e.name != ".." && depth < 4) {
      WalkEverything(volume, below, failed, depth + 1);
    }
  }
}

// Every sector is read at most once, however often it is asked for; and the free-space count,
// asked for first, reads the FAT in a few large reads, not a read per sector (on a large FAT32
// volume thousands of single-sector reads were most of a catalogue's time).
TEST(FatVolume, ReadsEachSectorOnceAndTheFatInLargeRuns) {
  for (const Fixture& f : kFixtures) {
    SCOPED_TRACE(f.name);
    std::string work = testing::ScratchDirectory(std::string("fat_once_") + f.name);
    std::string toolImage;
    std::string image = ReadHostFile(MakeImage(f, work, &toolImage));
    LoggedSectors::Log log;
    FatVolume volume(std::make_unique<LoggedSectors>(image, log));
    const FatGeometry& g = volume.geometry();
    // Opening has already read something, so only the reads after this point are charged to Space.
    const std::size_t before = log.size();
    volume.Space();
    const std::uint64_t fatBytes = std::uint64_t{g.sectorsPerFat} * g.bytesPerSector;
    // The geometry counts from the start of the volume, while the log has offsets in the whole
    // image, so the partition's start is added.
    const std::uint64_t fatStart =
        (f.behindMbr ? kPartitionStart * 512 : 0) + std::uint64_t{g.fatStart} * g.bytesPerSector;
    // The division rounds down and the one added allows for a last, shorter run.
    EXPECT_LE(log.size() - before, fatBytes / kFatRunBytes + 1);
    for (std::size_t i = before; i < log.size(); ++i) {
      EXPECT_GE(log[i].first, fatStart);
      EXPECT_LE(log[i].first + log[i].second, fatStart + fatBytes);
    }
    std::vector<std::string> failed;
    // The second pass asks for everything again. If it reached the source, the overlap check below
    // would see the same offsets twice.
    for (int pass = 0; pass < 2; ++pass) {
      WalkEverything(volume, {}, failed);
      volume.Space();
    }
    EXPECT_TRUE(failed.empty());
    // In order of offset, comparing neighbours is enough to find any overlap: (0, 512) and (512,
    // 512) pass, (0, 1024) and (512, 512) don't. Sorting loses the order in time, so the check on
    // Space has to come earlier.
    std::sort(log.begin(), log.end());
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < log.size(); ++i) {
      total += log[i].second;
      if (i > 0) {
        EXPECT_LE(log[i - 1].first + log[i - 1].second, log[i].first) << i;
      }
    }
    EXPECT_EQ(volume.bytesRead(), total);
  }
}

TEST(FatVolume, ListingTheRootOfAFloppyReadsBootAndRootSectorsOnly) {
  std::string image = ReadHostFile(MakeFloppy("fat_root_only"));
  LoggedSectors::Log log;
  FatVolume volume(std::make_unique<LoggedSectors>(image, log));
  volume.List({});
  const FatGeometry& g = volume.geometry();
  std::uint64_t rootStart = std::uint64_t{g.rootStart} * g.bytesPerSector;
  std::uint64_t rootEnd = rootStart + std::uint64_t{g.rootSectors} * g.bytesPerSector;
  for (const auto& [offset, length] : log) {
    SCOPED_TRACE(offset);
    // A read may lie within the first 512 bytes or within the root directory, bytes 9728 to 16896
    // here. A read of the FAT lies between the two and fails.
    EXPECT_TRUE(offset + length <= 512 || (offset >= rootStart && offset + length <= rootEnd));
  }
}

// The layout mkfs.fat gives a 1.44 MB floppy: one boot sector, two FATs of 9 sectors, 14
// root sectors, then one sector per cluster.
constexpr std::size_t kFatOffset = 512;
// One boot sector and two FATs of nine sectors: 1 + 18 = 19.
constexpr std::size_t kRootOffset = 19 * 512;
constexpr std::size_t kDataOffset = 33 * 512;
// Clusters are numbered from 2, so the 2847 of this floppy end at 2848.
constexpr std::uint16_t kLastCluster = 2848;

// A directory is read as its entries are taken: the sector of a slot when the slot is asked
// for, nothing more. DOCS holds ".", "..", 40 files and its end mark: three sectors of 16 slots.
TEST(FatVolume, ADirectoryReaderReadsOnlyTheSectorsOfTheEntriesTaken) {
  const std::string dir = testing::ScratchDirectory("fat_reader_sectors");
  // The files are empty and take no clusters, so DOCS is the only thing in the data area. Their
  // names are plain capitals that fit a short entry, so each takes one slot.
  quillmark::Run(
      "cd '" + dir + "' && rm -rf disk.img f && mkdir f && " +
      "for i in $(seq 1 40); do : > f/F$i.TXT; done && mkfs.fat -C disk.img 1440 >/dev/null && " +
      "mmd -i disk.img ::DOCS && mcopy -i disk.img f/* ::DOCS/");
  const std::string image = ReadHostFile(dir + "/disk.img");
  LoggedSectors::Log log;
  FatVolume volume(std::make_unique<LoggedSectors>(image, log));
  const std::uint64_t dataStart =
      std::uint64_t{volume.geometry().dataStart} * volume.geometry().bytesPerSector;
  const auto dataReads = [&] {
    return std::count_if(log.begin(), log.end(),
                         [&](const auto& r) { return r.first >= dataStart; });
  };
  const std::unique_ptr<DirectoryReader> reader = volume.OpenDirectory({"DOCS"});
  // Opening finds DOCS through the root directory but must not touch its own sectors yet.
  EXPECT_EQ(dataReads(), 0);
  struct Step {
    int taken;  // entries taken so far
    long sectors;
  };
  int taken = 0;
  // The steps lie on either side of the sector borders: entry 16 is the last of the first sector,
  // 17 the first of the second, 33 the first of the third.
  for (const Step step : {Step{1, 1}, Step{16, 1}, Step{17, 2}, Step{32, 2}, Step{33, 3}}) {
    SCOPED_TRACE(step.taken);
    for (; taken < step.taken; ++taken) ASSERT_TRUE(reader->Next());
    EXPECT_EQ(dataReads(), step.sectors);
  }
  for (; reader->Next(); ++taken) {
  }
  EXPECT_EQ(taken, 42);
  // The end mark is slot 43, in the third sector with the last entries, so finding the end costs
  // no further read.
  EXPECT_EQ(dataReads(), 3);
}

// Searches from `from` up to but not including `to`, in steps of one slot, so `from` must be the
// start of a slot and the name must have all eleven characters. When nothing matches, the test is
// marked as failed and `from` is returned, which keeps the caller's writes inside the image.
std::size_t SlotOf(const std::string& image, std::size_t from, std::size_t to, const char* name11) {
  for (std::size_t at = from; at < to; at += 32) {
    if (image.compare(at, 11, name11) == 0) return at;
  }
  ADD_FAILURE() << "no slot " << name11;
  return from;
}
std::size_t RootSlot(const std::string& image, const char* name11) {
  return SlotOf(image, kRootOffset, kDataOffset, name11);
}
// Reads only the low half of the cluster number, which is all there is on FAT12 and FAT16. The
// casts keep a byte above 0x7F from being extended with its sign.
std::uint16_t ClusterOf(const std::string& image, std::size_t slot) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(image[slot + 26]) |
                                    static_cast<std::uint8_t>(image[slot + 27]) << 8);
}
void SetWord(std::string& image, std::size_t at, std::uint16_t value) {
  image[at] = static_cast<char>(value & 0xFF);
  image[at + 1] = static_cast<char>(value >> 8);
}
void SetFat12(std::string& image, std::uint16_t cluster, std::uint16_t value) {
  // Entries are 12 bits wide, so two share three bytes. Cluster 4 is at 512 + 4 + 2 = 518 and
  // cluster 5 at 519, with byte 519 belonging to both. Only the first FAT is changed.
  std::size_t at = kFatOffset + cluster + cluster / 2;
  auto pair = static_cast<std::uint16_t>(static_cast<std::uint8_t>(image[at]) |
                                         static_cast<std::uint8_t>(image[at + 1]) << 8);
  // An even cluster has the low twelve bits of the pair and an odd one the high twelve. The mask
  // keeps the four bits of the neighbour, whose chain would break otherwise.
  pair = cluster % 2 == 0 ? (pair & 0xF000) | value : (pair & 0x000F) | value << 4;
  SetWord(image, at, pair);
}

struct Damage {
  const char* name;
  void (*apply)(std::string& image);
  // Either "open" or the exact text that WalkEverything records, number included.
  const char* failingStep;  // one of the steps that must report 72
};
const Damage kDamages[] = {
    {"zeroed boot sector", [](std::string& i) { std::fill_n(i.begin(), 512, '\0'); }, "open"},
    {"bytes per sector 0", [](std::string& i) { SetWord(i, 11, 0); }, "open"},
    {"bytes per sector 3", [](std::string& i) { SetWord(i, 11, 3); }, "open"},
    {"sectors per cluster 3", [](std::string& i) { i[13] = 3; }, "open"},
    {"a file's chain loops",
     [](std::string& i) {
       std::uint16_t first = ClusterOf(i, RootSlot(i, "DATA    BIN"));
       // The file's second cluster points back to its first. This counts on the copy having placed
       // the file in consecutive clusters.
       SetFat12(i, first + 1, first);
     },
     "read /DATA.BIN: 72"},
    {"a directory's chain loops",
     [](std::string& i) {
       std::uint16_t first = ClusterOf(i, RootSlot(i, "MANY       "));
       // The directory's first cluster names itself as the next.
       SetFat12(i, first, first);
     },
     "list /MANY: 72"},
    {"a chain leads to a free cluster",
     [](std::string& i) { SetFat12(i, ClusterOf(i, RootSlot(i, "DATA    BIN")), 0); },
     "read /DATA.BIN: 72"},
    {"a chain leads beyond the last cluster",
     [](std::string& i) {
       SetFat12(i, ClusterOf(i, RootSlot(i, "MANY       ")), kLastCluster + 1);
     },
     "list /MANY: 72"},
    {"a file starts beyond the last cluster",
     [](std::string& i) { SetWord(i, RootSlot(i, "README  TXT") + 26, 4000); },
     "read /README.TXT: 72"},
    {"a sub-directory at cluster 1",
     [](std::string& i) { SetWord(i, RootSlot(i, "ONE        ") + 26, 1); }, "list /ONE: 72"},
    {"a sub-directory's sub-directory at cluster 1",
     [](std::string& i) {
       // Cluster 2 is the first of the data area, so cluster n starts (n - 2) * 512 bytes into it.
       std::size_t one = kDataOffset + (ClusterOf(i, RootSlot(i, "ONE        ")) - 2) * 512;
       SetWord(i, SlotOf(i, one, one + 512, "TWO        ") + 26, 1);
     },
     "list /ONE/TWO: 72"},
    {"truncated after the first data cluster", [](std::string& i) { i.resize(kDataOffset + 512); },
     "read /DATA.BIN: 72"},
    {"truncated inside the boot sector", [](std::string& i) { i.resize(100); }, "open"},
    {"a partition table leading to no FAT volume",
     [](std::string& i) {
       std::fill_n(i.begin(), 512, '\0');
       i[446 + 4] = 0x06;
       // The entry starts at sector 1, which exists but holds a FAT, not a boot sector, so
       // following the table must still end in an error.
       i[446 + 8] = 1;  // the FAT's first sector
       i[510] = '\x55';
       i[511] = '\xAA';
     },
     "open"},
};

TEST(FatVolume, DamagedDisksFailWithMediaErrorNeverWorse) {
  const std::string floppy = ReadHostFile(MakeFloppy("fat_damaged"));
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.name);
    // Each damage works on a fresh copy, so they don't add up.
    std::string image = floppy;
    d.apply(image);
    std::vector<std::string> failed;
    try {
      FatVolume volume(MemorySectors(image));
      WalkEverything(volume, {}, failed);
      volume.Space();
    } catch (const Failure& failure) {
      // The walk catches its own failures, so what arrives here comes from opening the volume or
      // from Space; both are noted as "open".
      failed.push_back("open");
      EXPECT_EQ(failure.error(), DosError::DiskMediaError);
    }
    // The expected step has to be among the failures. One damage may spoil further steps, which is
    // allowed as long as they report 72 as well.
    EXPECT_THAT(failed, ::testing::Contains(d.failingStep));
    for (const std::string& step : failed) {
      EXPECT_TRUE(step == "open" || step.ends_with(": 72")) << step;
    }
  }
}

// Points ONE of the FAT16 fixture at a chain of deleted directory slots, 65536 of them and
// `extraClusters` more clusters, built in the free clusters at the end of the disk.
std::string WithLongDirectory(const std::string& image, std::uint32_t extraClusters) {
  std::string damaged = image;
  std::optional<FatGeometry> g = ParseBootSector(
      std::span(reinterpret_cast<const std::uint8_t*>(image.data()), kBootFieldBytes));
  EXPECT_TRUE(g && g->type == FatType::Fat16);
  std::uint64_t bytes = g->bytesPerSector;
  std::uint64_t clusterBytes = g->sectorsPerCluster * bytes;
  // 65536 slots of 32 bytes are 2097152 bytes; with clusters of 2048 bytes that would be 1024
  // clusters.
  std::uint32_t length = static_cast<std::uint32_t>(65536 * 32 / clusterBytes) + extraClusters;
  // The last cluster is clusterCount + 1, so the chain takes the final `length` clusters of the
  // disk.
  std::uint32_t first = g->clusterCount + 2 - length;
  for (std::uint32_t c = first; c < first + length; ++c) {
    // Each entry of two bytes names the next cluster, and the last one gets the end mark 0xFFFF.
    SetWord(damaged, g->fatStart * bytes + c * 2,
            static_cast<std::uint16_t>(c + 1 == first + length ? 0xFFFF : c + 1));
    // With 0xE5 in every byte each slot counts as deleted. None is an end mark, so a reader has to
    // go through the whole chain.
    std::fill_n(damaged.begin() +
                    static_cast<std::ptrdiff_t>(g->dataStart * bytes + (c - 2) * clusterBytes),
                clusterBytes, '\xE5');
  }
  std::size_t root = g->rootStart * bytes;
  std::size_t one = SlotOf(damaged, root, root + g->rootSectors * bytes, "ONE        ");
  // The directory's old clusters stay as they are; only its entry now leads to the new chain.
  SetWord(damaged, one + 26, static_cast<std::uint16_t>(first));
  return damaged;
}

TEST(FatVolume, ADirectoryOfMoreThan65536SlotsIsDamaged) {
  std::string work = testing::ScratchDirectory("fat_long_directory");
  std::string toolImage;
  std::string image = ReadHostFile(MakeImage(kFixtures[2], work, &toolImage));
  std::string longest = WithLongDirectory(image, 0);
  // Exactly 65536 slots are still allowed, and as all are deleted the listing is empty rather than
  // an error.
  EXPECT_TRUE(FatVolume(MemorySectors(longest)).List({"ONE"}).empty());
  // One cluster more is the smallest step past the limit that a chain can take.
  std::string tooLong = WithLongDirectory(image, 1);
  EXPECT_EQ(FailureOf([&] { FatVolume(MemorySectors(tooLong)).List({"ONE"}); }), 72);
}

}  // namespace
}  // namespace quillmark
