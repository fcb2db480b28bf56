#include "platform/disk/image_reader/decoded_disk.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "host_tree.h"
#include "platform/disk/image_reader/decoding_process.h"
#include "platform/disk/image_reader/disk_sizes.h"

namespace quillmark {
namespace {

using testing::FailureNumber;
using testing::SourceBytes;

// `bytes` in a sealed file in memory, as the tool leaves its standard output.
HostFd Handed(std::string_view bytes) {
  return SealedMemoryFile(bytes);
}

// A disk of three 128-byte sectors and a cut-short fourth, the second one unreadable, handed
// over a piece at a time as an archive unpacks.
std::string Sample() {
  const HostFd file = MemoryFile();
  DiskHandover disk(file.get());
  for (char c : {'a', 'b', 'c'}) disk.Append(std::string(128, c));
  disk.Append("dd");
  disk.Finish(128, {false, true, false, false});
  EXPECT_EQ(disk.size(), 386u);
  EXPECT_EQ(::lseek(file.get(), 0, SEEK_SET), 0);
  return ReadAll(file.get(), {});
}

TEST(DecodedDisk, ComesAcrossWholeAndFailsOnlyTheReadsThatMeetItsUnreadableSectors) {
  const HostFd handed = Handed(Sample());
  const auto sectors = ReceivedSectors(handed);
  struct Case {
    const char* name;
    std::uint64_t offset;
    std::size_t count;
    std::optional<std::string> bytes;  // none for a read that fails with 57
  };
  const Case kCases[] = {
      {"the first sector", 0, 128, std::string(128, 'a')},
      {"up to the unreadable sector", 120, 8, std::string(8, 'a')},
      {"into the unreadable sector", 120, 9, std::nullopt},
      {"inside the unreadable sector", 200, 1, std::nullopt},
      {"from the unreadable sector on", 255, 2, std::nullopt},
      {"after the unreadable sector", 256, 4, "cccc"},
      {"the cut-short end, and past it", 383, 10, "cdd"},
      {"past the end", 400, 10, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string read;
    EXPECT_EQ(FailureNumber([&] { read = SourceBytes(*sectors, c.offset, c.count); }),
              c.bytes ? 0 : 57);
    if (c.bytes) {
      EXPECT_EQ(read, *c.bytes);
    }
  }
}

// The sizes that end a disk handed over: sector size and count of bytes.
std::string Sizes(std::uint32_t sectorBytes, std::uint32_t bytes) {
  const std::uint32_t sizes[] = {sectorBytes, bytes};
  return std::string(reinterpret_cast<const char*>(sizes), sizeof sizes);
}

TEST(DecodedDisk, WhatIsNotADiskHandedOverIsNone) {
  const std::string sound = Sample();
  struct Case {
    const char* name;
    std::string handed;
  };
  const Case kCases[] = {
      {"nothing", ""},
      {"half the sizes", sound.substr(sound.size() - 4)},
      {"the sizes only", sound.substr(sound.size() - 8)},
      {"cut short", sound.substr(1)},
      {"one byte too many", std::string(1, '\0') + sound},
      {"no sector size", sound.substr(0, sound.size() - 8) + Sizes(0, 386)},
      {"an empty disk", Sizes(512, 0)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const HostFd handed = Handed(c.handed);
    EXPECT_EQ(FailureNumber([&] { ReceivedSectors(handed); }), 72);
  }
  const HostFd handed = Handed(sound);
  EXPECT_EQ(FailureNumber([&] { ReceivedSectors(handed); }), 0);
}

TEST(DecodedDisk, AsLargeAsTheLargestDiskReadAndNoLarger) {
  for (const std::uint32_t bytes : {kLargestImageBytes, kLargestImageBytes + 1}) {
    SCOPED_TRACE(bytes);
    // A sparse file in memory: the disk and its map of sectors as holes, then the sizes.
    const HostFd handed = MemoryFile();
    const off_t end = bytes + (bytes + 511) / 512;
    const std::string sizes = Sizes(512, bytes);
    ASSERT_EQ(::ftruncate(handed.get(), end), 0);
    ASSERT_EQ(::pwrite(handed.get(), sizes.data(), sizes.size(), end), 8);
    EXPECT_EQ(FailureNumber([&] { ReceivedSectors(handed); }), bytes > kLargestImageBytes ? 72 : 0);
  }
}

}  // namespace
}  // namespace quillmark
