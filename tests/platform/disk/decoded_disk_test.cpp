#include "platform/disk/images/decoded_disk.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host_tree.h"

namespace quillmark {
namespace {

using testing::FailureNumber;
using testing::SourceBytes;

// A disk of three 128-byte sectors and a cut-short fourth, the second one unreadable.
DecodedDisk Sample() {
  std::string bytes;
  for (char c : {'a', 'b', 'c'}) bytes += std::string(128, c);
  return {128, bytes + "dd", {false, true, false, false}};
}

TEST(DecodedDisk, ComesAcrossWholeAndFailsOnlyTheReadsThatMeetItsUnreadableSectors) {
  const auto sectors = DecodedSectors(Received(HandedOver(Sample())));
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

TEST(DecodedDisk, WhatIsNotADiskHandedOverIsNone) {
  const std::string sound = HandedOver(Sample());
  struct Case {
    const char* name;
    std::string handed;
  };
  const Case kCases[] = {
      {"nothing", ""},
      {"half a header", sound.substr(0, 6)},
      {"a header only", sound.substr(0, 8)},
      {"cut short", sound.substr(0, sound.size() - 1)},
      {"one byte too many", sound + std::string(1, '\0')},
      {"no sector size", std::string(4, '\0') + sound.substr(4)},
      {"an empty disk", HandedOver({512, "", {}})},
      {"larger than a floppy",
       HandedOver({512, std::string(2881 * 1024, 'x'), std::vector<bool>(5762)})},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FailureNumber([&] { Received(c.handed); }), 72);
  }
  EXPECT_EQ(FailureNumber([&] { Received(sound); }), 0);
}

}  // namespace
}  // namespace quillmark
