#include "platform/disk/fat/fat_file_walk.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/disk/fat/fat_volume.h"
#include "platform/disk/host_tree.h"

namespace quillmark {
namespace {

// What the walk gave of each path: how often, and whether it was deleted or broken.
struct Walked {
  int times = 0;
  bool deleted = false;
  bool broken = false;
  std::uint64_t bytes = 0;
};

std::map<std::string, Walked> WalkAll(const std::string& image) {
  FatVolume volume(OpenSectorFile(image));
  std::map<std::string, Walked> walked;
  volume.WalkFiles([&](const FatFile& file) {
    Walked& w = walked[file.path];
    ++w.times;
    w.deleted = file.deleted;
    w.broken = file.broken;
    w.bytes = volume.ReadRuns(file, [](std::span<const std::uint8_t>) {}).bytes;
  });
  return walked;
}

// A damaged directory ends the walk of itself, never of the disk, and nothing is walked twice.
TEST(FatWalkFiles, ADamagedDirectoryEndsOnlyItsOwnWalk) {
  struct Case {
    const char* name;
    std::string make;
    int inDocs;  // entries of DOCS walked before the damage
  };
  const Case cases[] = {
      {"its first cluster beyond the disk", testing::DocsBeyondTheDisk(), 0},
      {"its chain looping back", testing::DocsLoopingBack(), 14},
  };
  const std::string dir = testing::TestDirectory();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::RunIn(dir, "export MTOOLS_SKIP_CHECK=1 && rm -f disk.img && printf 12345 > f && " +
                            c.make + " && mcopy -i disk.img f ::B.TXT && mdel -i disk.img ::B.TXT");
    const std::map<std::string, Walked> walked = WalkAll(dir + "/disk.img");
    int inDocs = 0;
    for (const auto& [path, w] : walked) {
      EXPECT_EQ(w.times, 1) << path;
      if (path.starts_with("DOCS/")) ++inDocs;
    }
    EXPECT_EQ(inDocs, c.inDocs);
    ASSERT_TRUE(walked.contains("DOCS"));
    ASSERT_TRUE(walked.contains("_.TXT"));  // B.TXT, deleted: its data is still there
    EXPECT_TRUE(walked.at("_.TXT").deleted);
    EXPECT_EQ(walked.at("_.TXT").bytes, 5u);
  }
}

}  // namespace
}  // namespace quillmark
