/*
 * Checks how a file is handed to a separate decoding program and how its answer comes back as
 * sectors or as a failure. Shell scripts play the decoder: they save what they were given, then
 * write a prepared disk, print an error or die. The tests compare the saved input, the sectors
 * read back and the error number with its reason. A file over the size limits must be refused
 * before the script starts, which the absence of its saved input shows.
 */
#include "platform/disk/image_reader/unpack_tool.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host_tree.h"
#include "platform/disk/image_reader/decoded_disk.h"
#include "platform/disk/image_reader/disk_sizes.h"

namespace quillmark {
namespace {

using testing::HostFileBytes;
using testing::Refusal;
using testing::SourceBytes;

// A stand-in for quillmark-unpack in `dir`: a script that keeps its standard input and notes
// its arguments and where its errors go, then does `then`.
std::string StandIn(const std::string& dir, const std::string& then) {
  const std::string path = dir + "/unpack";
  // The stream is a temporary, so the script is flushed and closed by the end of this statement,
  // before it can be run. Its cat reads standard input to the end before `then` acts, so even a
  // script that crashes has taken the whole file.
  std::ofstream(path) << "#!/bin/sh\n"
                      << "cat > '" << dir << "/input'\n"
                      << "echo \"$# $(readlink /proc/$$/fd/2)\" > '" << dir << "/noted'\n"
                      << then << "\n";
  // A file made by ofstream has no execute permission, without which the script could not be
  // started.
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path;
}

TEST(UnpackOnTool, HandsTheToolTheFileAndTakesTheDiskItWrites) {
  const std::string dir = testing::ScratchDirectory("unpack_tool_handover");
  {
    // The inner scope ends the handover and its descriptor before the script copies the file to
    // its output.
    const HostFd handed(::open((dir + "/handed").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600));
    DiskHandover disk(handed.get());
    disk.Append(std::string(128, 'a') + std::string(128, 'b'));
    // Sectors are 128 bytes and the flags go by sector: the second, at offset 128, is marked bad.
    // That is why reading one byte there fails with 57 below, while the first sector reads as
    // written.
    disk.Finish(128, {false, true});
  }
  const std::string file = "IMD 1.18\x1A" + std::string(5000, '\x7F');
  const auto sectors = UnpackOnTool(StandIn(dir, "echo scribble >&2; cat '" + dir + "/handed'"),
                                    *MemorySectors(file));
  EXPECT_EQ(HostFileBytes(dir + "/input"), file);
  // Its errors are kept in memory, never shown on the program's screen.
  EXPECT_EQ(HostFileBytes(dir + "/noted"), "0 /memfd:quillmark-image (deleted)\n");
  EXPECT_EQ(SourceBytes(*sectors, 0, 128), std::string(128, 'a'));
  EXPECT_EQ(testing::FailureNumber([&] { SourceBytes(*sectors, 128, 1); }), 57);
}

TEST(UnpackOnTool, AToolThatFindsNoDiskFailsOrCannotBeRunReadsAsNoDisk) {
  const std::string dir = testing::ScratchDirectory("unpack_tool_failures");
  struct Case {
    const char* name;
    std::string then;  // what the stand-in does, or empty for no tool at all
    std::string reason;
  };
  // Standard error becomes the reason only in the form "quillmark-unpack: ...", with that prefix
  // removed; other text, such as a shell's crash message, leaves the reason empty. An exit status
  // of 0 is not enough either, as the output must still be a disk.
  const Case kCases[] = {
      {"the tool finds no disk", "exit 72", ""},
      {"the tool says why",
       "echo 'quillmark-unpack: an empty archive: it holds no image' >&2; exit 72",
       "an empty archive: it holds no image"},
      {"the tool says something else", "echo 'Segmentation fault' >&2; exit 72", ""},
      {"the tool crashes", "kill -SEGV $$", ""},
      {"the tool writes what is no disk", "echo no disk; exit 0", ""},
      {"the tool writes zeros only", "head -c 6000000 /dev/zero; exit 0", ""},
      {"the tool is not installed", "", ""},
  };
  const std::string file = "PK\x03\x04" + std::string(100, '\0');
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string tool = c.then.empty() ? dir + "/no-such-tool" : StandIn(dir, c.then);
    EXPECT_EQ(Refusal([&] { UnpackOnTool(tool, *MemorySectors(file)); }),
              std::make_pair(72, c.reason));
  }
}

// A file of `size` bytes that begin with `head`, the rest zeros, never held in memory.
class ZeroFilled final : public SectorSource {
 public:
  ZeroFilled(std::string head, std::uint64_t size) : head_(std::move(head)), size_(size) {}
  std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) override {
    // Testing the offset first keeps the unsigned subtraction from wrapping past the end. A read
    // across the end is cut short, and one beyond it returns 0.
    const std::size_t count =
        offset >= size_ ? 0 : std::min<std::uint64_t>(buffer.size(), size_ - offset);
    std::fill_n(buffer.begin(), count, 0);
    // Lays the part of the head that falls in this read over the zeros. With head "IMD ", a read
    // of 8 bytes at offset 2 gives "D", a blank and six zeros.
    for (std::uint64_t at = offset; at < head_.size() && at < offset + count; ++at) {
      buffer[at - offset] = static_cast<std::uint8_t>(head_[at]);
    }
    return count;
  }

 private:
  std::string head_;
  std::uint64_t size_;
};

TEST(UnpackOnTool, AFileLargerThanAnyContainerOrArchiveIsNeverHandedOver) {
  const std::string dir = testing::ScratchDirectory("unpack_tool_large");
  struct Case {
    const char* name;
    ZeroFilled file;
    std::string reason;
  };
  Case cases[] = {
      {"a container", {"IMD ", 3400 * 1024}, "a copier's container larger than any floppy's"},
      {"an archive",
       {"PK\x03\x04", kLargestArchiveBytes + 1},
       "a file larger than 254834688 bytes, more than an archive of the largest disk read can be"},
  };
  // Not const, because ReadAt is not a const method.
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Refusal([&] { UnpackOnTool(StandIn(dir, "exit 0"), c.file); }),
              std::make_pair(72, c.reason));
    // The script creates this file as its first act, so its absence proves that the tool was never
    // started.
    EXPECT_FALSE(std::filesystem::exists(dir + "/input"));
  }
}

TEST(InstalledUnpackTool, IsTheOneInTheHelperFolderOfTheRunningProgram) {
  // The expected path keeps its ".." unresolved, since paths are compared as spelled, not by the
  // file they reach.
  EXPECT_EQ(InstalledUnpackTool(), std::filesystem::read_symlink("/proc/self/exe").parent_path() /
                                       "../libexec/quillmark/quillmark-unpack");
}

}  // namespace
}  // namespace quillmark
