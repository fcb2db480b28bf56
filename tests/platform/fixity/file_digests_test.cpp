#include "platform/fixity/file_digests.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/disk/fat/fat_volume.h"
#include "platform/disk/host_tree.h"
#include "platform/disk/host_volume.h"
#include "platform/fixity/hasher.h"

namespace quillmark {

// Failures show the digests themselves.
void PrintTo(const Digests& d, std::ostream* out) {
  *out << "{" << d.md5 << " " << d.sha1 << " " << d.sha256 << "}";
}
void PrintTo(const ImageDigests& d, std::ostream* out) {
  PrintTo(d.file, out);
  *out << " decoded ";
  if (d.decoded) PrintTo(*d.decoded, out);
}
void PrintTo(const FileDigests& d, std::ostream* out) {
  *out << d.longPath << " " << d.size << " " << d.bytes << (d.broken ? " broken " : " ");
  PrintTo(d.digests, out);
}

namespace {

using testing::HostFileBytes;
using testing::RunIn;

// What md5sum, sha1sum and sha256sum say of a host file.
Digests ToolDigests(const std::string& directory, const std::string& file) {
  RunIn(directory, "for t in md5 sha1 sha256; do ${t}sum '" + file +
                       "' | cut -d' ' -f1 | tr -d '\\n' > \"" + file + ".$t\"; done");
  const std::string path = directory + "/" + file;
  return {HostFileBytes(path + ".md5"), HostFileBytes(path + ".sha1"),
          HostFileBytes(path + ".sha256")};
}

// A 1.44 MB floppy holding files of one, three and many clusters, in the root and below it,
// under short and long names.
class DiskDigestsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RunIn(root_,
          "mkdir -p tree/Sub && printf 'hello' > tree/HELLO.TXT && "
          "head -c 1500 /dev/urandom > 'tree/Three clusters.bin' && "
          "head -c 70000 /dev/urandom > tree/Sub/MANY.DAT && : > tree/EMPTY.TXT && "
          "mkfs.fat -C -n FIXITY disk.img 1440 >/dev/null && "
          "MTOOLS_SKIP_CHECK=1 mcopy -s -i disk.img tree/* ::/");
  }
  std::string root_ = testing::TestDirectory();
};

TEST_F(DiskDigestsTest, EveryFileOfAFatDiskIsHashedFromItsClusters) {
  FatVolume volume(OpenSectorFile(root_ + "/disk.img"));
  const std::vector<FileDigests> files = HashVolumeFiles(volume);
  struct Expected {
    VolumePath path;
    std::string longPath;
    std::string host;
  };
  const Expected expected[] = {
      {{"HELLO.TXT"}, "HELLO.TXT", "HELLO.TXT"},
      {{"THREEC~1.BIN"}, "Three clusters.bin", "Three clusters.bin"},
      {{"EMPTY.TXT"}, "EMPTY.TXT", "EMPTY.TXT"},
      {{"SUB", "MANY.DAT"}, "Sub/MANY.DAT", "Sub/MANY.DAT"},
  };
  ASSERT_EQ(files.size(), std::size(expected));
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.longPath);
    const auto found = std::find_if(files.begin(), files.end(),
                                    [&](const FileDigests& f) { return f.path == e.path; });
    ASSERT_NE(found, files.end());
    const std::uint64_t size = HostFileBytes(root_ + "/tree/" + e.host).size();
    EXPECT_EQ(found->longPath, e.longPath);
    EXPECT_EQ(found->size, size);
    EXPECT_EQ(found->bytes, size);
    EXPECT_FALSE(found->broken);
    EXPECT_EQ(found->digests, ToolDigests(root_ + "/tree", e.host));
    EXPECT_EQ(HashVolumeFile(volume, e.path),
              (FileDigests{e.path, "", size, size, found->digests, false}));
  }
}

// The second cluster of the three-cluster file is pointed back at the first: the chain loops
// after one cluster of 512 bytes.
TEST_F(DiskDigestsTest, AFileWhoseChainBreaksIsHashedAsFarAsItReads) {
  // FAT12: the entry of cluster n is the 12 bits at byte 512 + n * 3 / 2, an odd one's high.
  RunIn(root_, R"(python3 - <<'END'
import struct
disk = bytearray(open('disk.img', 'rb').read())
slot = disk.index(b'THREEC~1BIN')
first = struct.unpack_from('<H', disk, slot + 26)[0]
at = 512 + first * 3 // 2
word = struct.unpack_from('<H', disk, at)[0]
word = (word & 0x000F) | (first << 4) if first % 2 else (word & 0xF000) | first
struct.pack_into('<H', disk, at, word)
open('disk.img', 'wb').write(disk)
END
)");
  FatVolume volume(OpenSectorFile(root_ + "/disk.img"));
  const FileDigests hashed = HashVolumeFile(volume, {"THREEC~1.BIN"});
  const std::string content = HostFileBytes(root_ + "/tree/Three clusters.bin");
  EXPECT_TRUE(hashed.broken);
  EXPECT_EQ(hashed.size, 1500u);
  EXPECT_EQ(hashed.bytes, 512u);
  EXPECT_EQ(hashed.digests, HashBytes(content.substr(0, 512)));
  // The other files are hashed all the same.
  int whole = 0;
  for (const FileDigests& f : HashVolumeFiles(volume)) whole += f.broken ? 0 : 1;
  EXPECT_EQ(whole, 3);
}

TEST_F(DiskDigestsTest, EveryFileOfAHostDirectoryIsHashedAsItIsListed) {
  RunIn(root_, "printf secret > secret.txt && ln -s ../../secret.txt tree/Sub/Outside.txt");
  HostVolume volume(root_ + "/tree");
  for (const FileDigests& f : HashVolumeFiles(volume)) {
    SCOPED_TRACE(f.longPath);
    if (f.longPath == "Sub/Outside.txt") {
      // A link out of the directory is never read through.
      EXPECT_TRUE(f.broken);
      EXPECT_EQ(f.bytes, 0u);
      continue;
    }
    EXPECT_FALSE(f.broken);
    EXPECT_EQ(f.digests, ToolDigests(root_ + "/tree", f.longPath));
  }
}

// A raw image is its own sector image; an archive around one is hashed as it is and as the
// image it holds.
TEST_F(DiskDigestsTest, AnImageIsHashedAsAFileAndAsTheDiskItHolds) {
  RunIn(root_, "gzip -k -n disk.img");
  const Digests raw = ToolDigests(root_, "disk.img");
  EXPECT_EQ(HashImageFile(root_ + "/disk.img"), (ImageDigests{raw, std::nullopt}));
  EXPECT_EQ(HashImageFile(root_ + "/disk.img.gz"),
            (ImageDigests{ToolDigests(root_, "disk.img.gz"), raw}));
  EXPECT_EQ(testing::FailureNumber([&] { HashImageFile(root_ + "/missing.img"); }), 71);
  RunIn(root_, "mkfifo pipe");
  EXPECT_EQ(testing::FailureNumber([&] { HashHostFile(root_ + "/pipe"); }), 71);
}

}  // namespace
}  // namespace quillmark
