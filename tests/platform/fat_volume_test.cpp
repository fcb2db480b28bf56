#include "platform/fat/fat_volume.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include "platform/failure.h"
#include "support/golden.h"

namespace quillmark {
namespace {

// Every tool runs with a fixed clock zone and language, so dates and texts do not depend on
// the machine.
constexpr char kToolEnvironment[] = "export MTOOLS_SKIP_CHECK=1 TZ=UTC LANG=C LC_ALL=C; ";

std::string Run(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen((kToolEnvironment + command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return output;
  }
  char buffer[4096];
  while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, got);
  int status = ::pclose(pipe);
  EXPECT_EQ(status, 0) << command << "\n" << output;
  return output;
}

std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}

std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteHostFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string Pattern(std::size_t length, int seed) {
  std::string bytes(length, '\0');
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>((i * 7 + seed) % 251);
  return bytes;
}

// A host file with known content and modification time, to be copied onto an image.
struct HostFile {
  const char* hostName;
  std::size_t size;
  const char* modified;  // local time under TZ=UTC
};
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
  for (int seed = 0; const HostFile& f : kRootFiles) {
    std::string path = files + "/" + f.hostName;
    WriteHostFile(path, Pattern(f.size, ++seed));
    Run("touch -d " + Quoted(f.modified) + " " + Quoted(path));
    copyAll += " " + Quoted(path);
  }
  std::string manyFiles;
  for (int i = 0; i < 40; ++i) {
    std::string path = files + "/many/file" + std::to_string(i) + ".dat";
    WriteHostFile(path, Pattern(static_cast<std::size_t>(i * 37), i));
    Run("touch -d '2015-05-05 05:05:" + std::to_string(10 + i) + "' " + Quoted(path));
    manyFiles += " " + Quoted(path);
  }
  std::string i = " -i " + Quoted(image);
  Run("mcopy -m" + i + copyAll + " ::/");
  Run("mdel" + i + " ::GONE.TXT");
  Run("mattrib" + i + " +h +s ::HIDDEN.SYS");
  Run("mattrib" + i + " +r ::RO.TXT");
  // The directories' own dates, and those of their "." and "..", come from the clock.
  Run("faketime '2021-06-07 08:09:10' mmd" + i + " ::ONE ::ONE/TWO ::ONE/TWO/THREE ::MANY");
  Run("mcopy -m" + i + " " + Quoted(files + "/readme.txt") + " ::ONE/A.TXT");
  Run("mcopy -m" + i + " " + Quoted(files + "/data.bin") + " ::ONE/TWO/B.BIN");
  Run("mcopy -m" + i + " " + Quoted(files + "/ro.txt") + " ::ONE/TWO/THREE/C");
  Run("mcopy -m" + i + manyFiles + " ::MANY/");
  Run("mattrib" + i + " +h ::MANY");
}

struct Fixture {
  const char* name;
  const char* mkfsOptions;  // after mkfs.fat -C <image>
  bool behindMbr;
};
constexpr Fixture kFixtures[] = {
    {"fat12_1440", "-n QUILLMARK12 1440", false},  // 12 characters: mkfs cuts it to 11
    {"fat12_720", "-n LABELNAME11 720", false},
    {"fat16", "-F 16 -n FAT16VOLUME 16384", false},
    {"fat32", "-F 32 -n FAT32VOLUME 65536", false},
    {"fat16_mbr", "-F 16 -s 1 -n PARTITIONED 8192", true},
};

constexpr std::uint64_t kPartitionStart = 2048;  // in 512-byte sectors, as partitioners align

// A master boot record whose first table entry is a FAT16 partition of `sectors`.
std::string MasterBootRecord(std::uint64_t sectors) {
  std::string mbr(512, '\0');
  std::size_t entry = 446 + 16;  // the second entry: the first is left empty on purpose
  mbr[entry + 4] = 0x06;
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
  Populate(volume, work);
  *toolImage = volume;
  if (!f.behindMbr) return volume;
  std::string disk = work + "/" + f.name + ".img";
  std::string partition = ReadHostFile(volume);
  std::string bytes = MasterBootRecord(partition.size() / 512);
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
  if (std::size_t dot = name.find('.'); dot != std::string::npos && dot != 0) {
    extension = name.substr(dot + 1);
    name.resize(dot);
  }
  char line[80];
  std::snprintf(line, sizeof line, "%-8s %-3s %s %04d-%02d-%02d %2d:%02d", name.c_str(),
                extension.c_str(), (e.attributes & 0x10) ? "<DIR>" : std::to_string(e.size).c_str(),
                1980 + (e.date >> 9), (e.date >> 5) & 15, e.date & 31, e.time >> 11,
                (e.time >> 5) & 63);
  return line;
}

struct MdirListing {
  std::string label;
  std::vector<std::string> lines;
};

MdirListing Mdir(const std::string& toolImage, const std::string& directory) {
  static const std::regex kEntry(R"(^(.{8}) (.{3}) +(\d+|<DIR>) +(\d{4}-\d\d-\d\d) +(\d+):(\d\d))");
  static const std::regex kLabel(R"(^ Volume in drive . is (.*)$)");
  MdirListing listing;
  std::istringstream output(
      Run("mdir -a -i " + Quoted(toolImage) + " " + Quoted("::" + directory)));
  for (std::string line; std::getline(output, line);) {
    std::smatch m;
    if (std::regex_search(line, m, kLabel)) listing.label = m[1];
    if (!std::regex_search(line, m, kEntry)) continue;
    // mtools shows names that Windows NT marked lower-case in lower case; DOS shows them as
    // they are stored.
    auto trim = [](std::string s) {
      for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      return s.erase(s.find_last_not_of(' ') + 1);
    };
    char text[80];
    std::snprintf(text, sizeof text, "%-8s %-3s %s %s %2d:%s", trim(m[1]).c_str(),
                  trim(m[2]).c_str(), m[3].str().c_str(), m[4].str().c_str(), std::stoi(m[5]),
                  m[6].str().c_str());
    listing.lines.push_back(text);
  }
  return listing;
}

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
  visit(directory, entries);
  for (const VolumeEntry& e : entries) {
    if (!(e.attributes & 0x10) || e.name == "." || e.name == "..") continue;
    VolumePath below = directory;
    below.push_back(e.name);
    WalkDirectories(volume, below, visit);
  }
}

std::string Sha256(const std::string& path) {
  return Run("sha256sum " + Quoted(path) + " | cut -d' ' -f1");
}

TEST(FatVolume, EveryDirectoryAgreesWithMdir) {
  for (const Fixture& f : kFixtures) {
    SCOPED_TRACE(f.name);
    std::string work = testing::ScratchDirectory(std::string("fat_mdir_") + f.name);
    std::string toolImage;
    std::string image = MakeImage(f, work, &toolImage);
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
          label = e.name.substr(0, 8) + (e.name.size() > 8 ? e.name.substr(9) : "");
        } else {
          lines.push_back(ListingLine(e));
        }
      }
      EXPECT_EQ(lines, expected.lines);
      if (path.empty()) {
        EXPECT_EQ(label, expected.label);
      }
    });
    EXPECT_EQ(directories, 5);  // the root, ONE, TWO, THREE and MANY
    volume.reset();
    EXPECT_EQ(Sha256(image), checksum);
  }
}

}  // namespace
}  // namespace quillmark
