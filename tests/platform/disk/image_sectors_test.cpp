#include "platform/disk/image_reader/image_sectors.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "copier_files.h"
#include "host_tree.h"
#include "platform/disk/fat/fat_volume.h"

namespace quillmark {
namespace {

using testing::FailureNumber;
using testing::HostFileBytes;
using testing::RunIn;

// The shell commands that make the raw floppy every format is made from: files of known
// dates in the root and two levels of directories, a long name and a volume label.
constexpr char kMakeFloppy[] =
    "export MTOOLS_SKIP_CHECK=1 TZ=UTC; "
    "mkfs.fat -C floppy.raw -n 'BOX OF DISK' -i 19A2B3C4 1440 >/dev/null; "
    "mkdir -p files/sub/deeper; printf 'read me\\r\\n' >files/readme.txt; "
    "head -c 30000 /dev/urandom >files/data.bin; echo a >'files/A long name.text'; "
    "echo b >files/sub/b.txt; echo c >files/sub/deeper/c.txt; "
    "touch -d '1994-05-06 07:08:10' files/readme.txt files/sub/b.txt; "
    "mcopy -s -m -i floppy.raw files/* ::/";

// Each format made from the raw floppy by the tools archivists' files come from: libdsk's
// own converter and the zip and gzip programs. Every file is named .img whatever it holds,
// since the program goes by content.
struct Format {
  const char* name;
  const char* make;  // a command writing disk.img from floppy.raw
  std::string (*write)(const std::string& raw) = nullptr;  // or disk.img's bytes from it
};
constexpr Format kFormats[] = {
    {"raw", "cp floppy.raw disk.img"},
    {"ImageDisk", "dsktrans -itype raw -otype imd floppy.raw disk.img"},
    {"Teledisk", "dsktrans -itype raw -otype tele floppy.raw disk.img"},
    {"CopyQM", "dsktrans -itype raw -otype copyqm floppy.raw disk.img"},
    {"CPCEMU", "dsktrans -itype raw -otype dsk floppy.raw disk.img"},
    {"extended CPCEMU", "dsktrans -itype raw -otype edsk floppy.raw disk.img"},
    {"libdsk block store", "dsktrans -itype raw -otype ldbs floppy.raw disk.img"},
    {"QRST", "dsktrans -itype raw -otype qrst floppy.raw disk.img"},
    {"YAZE", "dsktrans -itype raw -otype ydsk floppy.raw disk.img"},
    {"Teledisk, written from its description", "true", testing::TelediskFile},
    {"CopyQM, written from its description", "true", testing::CopyQmFile},
    {"gzip", "gzip -c floppy.raw >disk.img"},
    {"zip (.imz)", "zip -q disk.img floppy.raw"},
    {"zip, stored", "zip -q -0 disk.img floppy.raw"},
    {"zip of the image beside a folder", "mkdir d && zip -q disk.img d floppy.raw"},
    {"zip of ImageDisk",
     "dsktrans -itype raw -otype imd floppy.raw f.imd && zip -q disk.img f.imd && rm f.imd"},
    {"gzip of Teledisk",
     "dsktrans -itype raw -otype tele floppy.raw f.td0 && gzip -c f.td0 >disk.img && rm f.td0"},
};

// Every directory of `volume` listed, each file's content beside its entry.
std::string Catalogue(Volume& volume, const VolumePath& directory = {}) {
  std::string text;
  for (const VolumeEntry& e : volume.List(directory)) {
    text += e.name + " " + std::to_string(e.attributes) + " " + std::to_string(e.date) + " " +
            std::to_string(e.time) + " " + std::to_string(e.size) + "\n";
    if (e.name == "." || e.name == ".." || (e.attributes & 0x08)) continue;
    VolumePath below = directory;
    below.push_back(e.name);
    text += (e.attributes & 0x10) ? Catalogue(volume, below) : volume.ReadFile(below) + "\n";
  }
  return text;
}

std::string Described(Volume& volume) {
  VolumeSpace space = volume.Space();
  return Catalogue(volume) + "free " + std::to_string(space.freeClusters) + " of " +
         std::to_string(space.totalClusters) + " serial " +
         std::to_string(volume.Serial().value_or(0));
}

// What a write would change: the bytes, and the change time that even a write of the same
// bytes moves.
struct FileState {
  std::string bytes;
  timespec changed;
  bool operator==(const FileState& o) const {
    return bytes == o.bytes && changed.tv_sec == o.changed.tv_sec &&
           changed.tv_nsec == o.changed.tv_nsec;
  }
};
FileState StateOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return {HostFileBytes(path), st.st_ctim};
}

// Each test's own raw floppy, in a directory of its own, so that tests may run side by side.
class ImageFormats : public ::testing::Test {
 protected:
  void SetUp() override { RunIn(work_, kMakeFloppy); }

  // Makes disk.img in a directory of its own with `make`, and returns its path.
  std::string Make(const std::string& name, const std::string& make) {
    RunIn(work_, "rm -rf '" + name + "' && mkdir '" + name + "' && cp floppy.raw '" + name +
                     "/' && cd '" + name + "' && (" + make + ") >/dev/null && rm floppy.raw");
    return work_ + "/" + name + "/disk.img";
  }
  std::string RawPath() const { return work_ + "/floppy.raw"; }

  const std::string work_ = testing::TestDirectory();
};

TEST_F(ImageFormats, EveryFormatCataloguesAsTheRawImageAndStaysUnwritten) {
  const std::string expected = Described(*OpenFatVolume(RawPath()));
  ASSERT_NE(expected.find("README.TXT"), std::string::npos);
  for (const Format& f : kFormats) {
    SCOPED_TRACE(f.name);
    const std::string image = Make(f.name, f.make);
    if (f.write != nullptr)
      std::ofstream(image, std::ios::binary) << f.write(HostFileBytes(RawPath()));
    // Read-only, as archived files often are, and writable, where a write would succeed.
    for (const char* mode : {"a-w", "u+w"}) {
      SCOPED_TRACE(mode);
      RunIn(work_, std::string("chmod ") + mode + " '" + image + "'");
      const FileState before = StateOf(image);
      EXPECT_EQ(Described(*OpenFatVolume(image)), expected);
      EXPECT_TRUE(StateOf(image) == before);
    }
  }
}

// The decoders this process has started that are still running (quillmark-unpack --serve).
int DecodersRunning() {
  int running = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string pid, name, state;
    long parent = 0;
    if (stat >> pid >> name >> state >> parent && parent == ::getpid() &&
        name == "(quillmark-unpac)") {
      ++running;
    }
  }
  return running;
}

// A container costs one start of the decoder for the first file only: the same decoder
// decodes every later one, damaged or not, each as a run of its own would.
TEST_F(ImageFormats, OneDecoderServesEveryContainerAfterTheFirst) {
  const std::string expected = Described(*OpenFatVolume(RawPath()));
  const std::string imd = Make("imd", "dsktrans -itype raw -otype imd floppy.raw disk.img");
  const std::string cut =
      Make("cut", "dsktrans -otype imd floppy.raw f && head -c 6000 f >disk.img");
  std::string reason;
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Described(*OpenFatVolume(imd)), expected);
    const auto [number, said] = testing::Refusal([&] { Described(*OpenFatVolume(cut)); });
    EXPECT_EQ(number, 72);
    EXPECT_NE(said, "");
    if (i == 0) reason = said;
    EXPECT_EQ(said, reason);
  }
  EXPECT_EQ(DecodersRunning(), 1);
}

// A raw image in memory that counts the bytes read from it.
class CountedSectors final : public SectorSource {
 public:
  CountedSectors(std::string_view image, std::size_t& bytesRead)
      : image_(MemorySectors(image)), bytesRead_(bytesRead) {}
  std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) override {
    const std::size_t got = image_->ReadAt(offset, buffer);
    bytesRead_ += got;
    return got;
  }

 private:
  std::unique_ptr<SectorSource> image_;
  std::size_t& bytesRead_;
};

TEST_F(ImageFormats, TellingARawImageByItsContentReadsNoByteTwice) {
  const std::string raw = HostFileBytes(RawPath());
  std::size_t bytesRead = 0;
  const std::unique_ptr<SectorSource> sectors =
      ImageSectors(std::make_unique<CountedSectors>(raw, bytesRead));
  std::vector<std::uint8_t> sector(512);
  for (const std::uint64_t offset : {0, 512, 0}) {  // the boot sector, the FAT's first, again
    SCOPED_TRACE(offset);
    ASSERT_EQ(sectors->ReadAt(offset, sector), sector.size());
    EXPECT_EQ(std::string(sector.begin(), sector.end()), raw.substr(offset, sector.size()));
  }
  EXPECT_EQ(bytesRead, 1024u);  // each sector once: the head read to tell it is the boot sector
}

// Shell commands that change `count` bytes of disk.img from byte `at` (a shell expression)
// to their complement, as a bad copy or a bad download does.
std::string Flip(const std::string& at, int count) {
  return "at=$((" + at + ")); for i in $(seq 0 " + std::to_string(count - 1) +
         "); do b=$(od -An -tu1 -j $((at + i)) -N1 disk.img | tr -d ' '); "
         "printf \"$(printf '\\\\%03o' $((255 - b)))\" | "
         "dd of=disk.img bs=1 seek=$((at + i)) conv=notrunc 2>/dev/null; done";
}

TEST_F(ImageFormats, DamagedFilesReadAsDisksThatCannotBeReadAndSayWhy) {
  constexpr char kSize[] = "$(stat -c %s disk.img)";
  const auto container = [](const std::string& driver) {
    return "a copier's container (" + driver +
           ") that cannot be decoded: damaged, or larger than a floppy";
  };
  const std::string damaged = "a damaged archive (";  // and libarchive's own words
  struct Case {
    const char* name;
    std::string make;    // writes disk.img from floppy.raw
    std::string reason;  // how it starts; empty: a plain 72, the FAT reader's
  };
  const Case kCases[] = {
      {"ImageDisk cut short", "dsktrans -otype imd floppy.raw f && head -c 6000 f >disk.img",
       container("imd")},
      {"Teledisk cut short", "dsktrans -otype tele floppy.raw f && head -c 9000 f >disk.img",
       container("tele")},
      {"CopyQM cut short", "dsktrans -otype copyqm floppy.raw f && head -c 300 f >disk.img",
       container("copyqm")},
      {"Teledisk with a wrong header CRC",
       "dsktrans -otype tele floppy.raw disk.img && " + Flip("10", 2), container("tele")},
      {"CopyQM with a wrong header checksum",
       "dsktrans -otype copyqm floppy.raw disk.img && " + Flip("132", 1), container("copyqm")},
      {"ImageDisk that is only its signature", "printf 'IMD ' >disk.img", container("imd")},
      {"zip cut short", "zip -q f floppy.raw && head -c 1000 f.zip >disk.img", damaged},
      {"zip with a wrong CRC", "zip -q -0 disk.img floppy.raw && " + Flip("4000", 4), damaged},
      {"zip, deflated, with damaged data", "zip -q disk.img floppy.raw && " + Flip("200", 8),
       damaged},
      {"gzip cut short", "gzip -c floppy.raw | head -c 1000 >disk.img", damaged},
      {"gzip with a wrong CRC",
       "gzip -c floppy.raw >disk.img && " + Flip(kSize + std::string("-8"), 4),
       "a damaged archive (its CRC does not match what it holds)"},
      {"a zip of 50 MB of zeros, which is no disk",
       "head -c 50000000 /dev/zero >big && zip -q disk.img big", ""},
      {"a gzip of as much, whose size no header tells",
       "head -c 50000000 /dev/zero | gzip -c >disk.img", ""},
      {"a member larger than a floppy, which is no disk",
       "head -c 3000000 /dev/zero >big && zip -q disk.img big", ""},
      {"a zip inside a zip", "zip -q f.zip floppy.raw && zip -q disk.img f.zip",
       "an archive inside an archive (f.zip): unpack the outer one first"},
      {"a zip of a directory only", "mkdir d && zip -q disk.img d",
       "an empty archive: it holds no image"},
      {"an encrypted zip", "zip -q -e -P secret disk.img floppy.raw",
       "an encrypted zip archive: unpack it with its password, then read the image"},
      {"a zip of two images", "cp floppy.raw copy.raw && zip -q disk.img floppy.raw copy.raw",
       "an archive of several images, not one (2: floppy.raw, copy.raw): unpack the one to read"},
      // A name that would clear the screen, and one too long for the line.
      {"a zip of two images named as no image is",
       "cp floppy.raw \"$(printf 'a\\033[2Jb')\" && cp floppy.raw " + std::string(100, 'x') +
           " && zip -q disk.img a*b x*",
       "an archive of several images, not one (2: a?[2Jb, " + std::string(60, 'x') +
           "...): unpack the one to read"},
      {"an empty zip", "zip -q disk.img floppy.raw && zip -q -d disk.img floppy.raw",
       "an empty archive: it holds no image"},
      {"a gzip of nothing", "gzip -c </dev/null >disk.img", "an empty archive: it holds no image"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string image = Make(c.name, c.make);
    const FileState before = StateOf(image);
    const auto [number, reason] = testing::Refusal([&] { Described(*OpenFatVolume(image)); });
    EXPECT_EQ(number, 72);
    EXPECT_EQ(reason.substr(0, c.reason.size()), c.reason);
    EXPECT_EQ(reason.empty(), c.reason.empty()) << reason;
    EXPECT_TRUE(StateOf(image) == before);
  }
}

}  // namespace
}  // namespace quillmark
