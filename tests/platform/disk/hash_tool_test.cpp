/*
 * Checks that image digests survive being written as text and read back, and that malformed text
 * is refused. It then runs the installed helper on a real floppy image and its gzip copy,
 * comparing its results with those of md5sum, sha1sum and sha256sum.
 */
#include "platform/disk/image_reader/hash_tool.h"

#include <gtest/gtest.h>

#include "platform/disk/host_tree.h"

namespace quillmark {
namespace {

using testing::HostFileBytes;
using testing::RunIn;

const Digests kAbc{"900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d",
                   "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"};

TEST(HashToolOutput, ReadsBackWhatItWritesAndNothingElse) {
  for (const ImageDigests& digests : {ImageDigests{kAbc, std::nullopt}, ImageDigests{kAbc, kAbc}}) {
    EXPECT_EQ(ParseHashToolOutput(HashToolOutput(digests)), digests);
  }
  const std::string line = HashToolOutput({kAbc, std::nullopt});
  // In turn: no text, a lost last character, a decoded line where the file line belongs, the file
  // line twice, a decoded line without real digests, one digest instead of three, and a 40-digit
  // SHA-1 in the place of the 32-digit MD5.
  for (const std::string& wrong :
       {std::string(), line.substr(0, line.size() - 1), "decoded" + line.substr(4), line + line,
        line + "decoded x y z\n", "file " + kAbc.md5 + "\n",
        "file " + kAbc.sha1 + " " + kAbc.sha1 + " " + kAbc.sha256 + "\n"}) {
    SCOPED_TRACE(wrong);
    EXPECT_FALSE(ParseHashToolOutput(wrong));
  }
}

// The helper the program runs, as it is installed beside the tests.
TEST(HashOnTool, HashesAnImageAndTheDiskAnArchiveHolds) {
  const std::string root = testing::TestDirectory();
  // The -k keeps disk.img for hashing beside its archive, and tr drops the newline so that the
  // digest files compare equal as whole strings.
  RunIn(root,
        "mkfs.fat -C disk.img 1440 >/dev/null && gzip -k -n disk.img && "
        "for f in disk.img disk.img.gz; do for t in md5 sha1 sha256; do "
        "${t}sum $f | cut -d' ' -f1 | tr -d '\\n' > $f.$t; done; done");
  const auto tools = [&](const std::string& file) {
    const std::string path = root + "/" + file;
    return Digests{HostFileBytes(path + ".md5"), HostFileBytes(path + ".sha1"),
                   HostFileBytes(path + ".sha256")};
  };
  const std::string tool = InstalledHashTool();
  EXPECT_EQ(HashOnTool(tool, root + "/disk.img"), (ImageDigests{tools("disk.img"), std::nullopt}));
  EXPECT_EQ(HashOnTool(tool, root + "/disk.img.gz"),
            (ImageDigests{tools("disk.img.gz"), tools("disk.img")}));
  RunIn(root, "mkfifo pipe");
  // A FIFO has no writer here, so a helper that simply opened it would hang the test.
  const auto [number, reason] = testing::Refusal([&] { HashOnTool(tool, root + "/pipe"); });
  EXPECT_EQ(number, 72);
  EXPECT_EQ(reason, "error 71 (Disk not ready)");
  EXPECT_EQ(testing::FailureNumber([&] { HashOnTool(root + "/no-such-tool", root + "/disk.img"); }),
            72);
  // What a drive is on the host: only an image file is hashed.
  EXPECT_EQ(HashDriveImage(root + "/disk.img"), (ImageDigests{tools("disk.img"), std::nullopt}));
  // The empty suffix names the directory itself; having no image to hash is an empty result, not a
  // Failure.
  for (const char* other : {"", "/pipe", "/missing.img"}) {
    SCOPED_TRACE(other);
    EXPECT_EQ(HashDriveImage(root + other), std::nullopt);
  }
}

}  // namespace
}  // namespace quillmark
