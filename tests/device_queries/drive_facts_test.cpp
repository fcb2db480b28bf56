/*
 * Checks the current drive's name and the arithmetic that turns a volume's cluster counts into
 * bytes. One test measures a real floppy image made with mkfs.fat, and another works on counts
 * written by hand to reach sizes that no small image has.
 */
#include "device_queries/drive_facts.h"

#include <gtest/gtest.h>

#include "platform/disk/host_tree.h"
#include "platform/machine/failure.h"
#include "support/golden.h"

namespace quillmark {
namespace {

TEST(CurrentDrive, IsCWithAColon) {
  const Drives drives({});
  const Dos dos(drives);
  EXPECT_EQ(CurrentDrive(dos), "C:");
}

TEST(DiskSpace, MeasuresTheDriveInClustersAndBytes) {
  const std::string root = testing::TestDirectory();
  testing::RunIn(root, "mkfs.fat -C floppy.img 1440 >/dev/null");
  const Drives drives({"QM4_B=" + root + "/floppy.img"});
  Dos dos(drives);
  const VolumeSpace floppy = DiskSpace(dos, 'B');
  // Of the 2880 sectors, 1 is the boot sector, 18 hold the two FATs and 14 the root directory,
  // which leaves 2847 clusters of one sector.
  EXPECT_EQ(floppy.totalClusters, 2847);
  EXPECT_EQ(floppy.freeClusters, 2847);
  EXPECT_EQ(floppy.sectorsPerCluster, 1);
  EXPECT_EQ(floppy.bytesPerSector, 512);
  EXPECT_EQ(floppy.TotalBytes(), 2847 * 512);
  EXPECT_EQ(floppy.FreeBytes(), floppy.TotalBytes());
  EXPECT_THROW(DiskSpace(dos, 'Q'), Failure);
}

// The counts are unsigned: a count with its top bit set still measures positive, up to the
// largest DOS gives, 65535 clusters of 64 sectors of 512 bytes.
TEST(VolumeSpace, BytesFromTheCountsTakenUnsigned) {
  struct Case {
    VolumeSpace space;
    std::int32_t total;
    std::int32_t free;
  };
  // VolumeSpace lists the free count before the total, while Case lists the total first. 0x8000
  // would be negative as a signed 16-bit number, and the largest product lies 32,767 below the
  // int32 limit.
  const Case cases[] = {
      {{1, 512, 2000, 2847}, 2847 * 512, 2000 * 512},
      {{4, 512, 0x8000, 0x8001}, 0x8001 * 2048, 0x8000 * 2048},
      {{64, 512, 65535, 65535}, 2147450880, 2147450880},
      {{}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.space.totalClusters);
    EXPECT_EQ(c.space.TotalBytes(), c.total);
    EXPECT_EQ(c.space.FreeBytes(), c.free);
  }
}

}  // namespace
}  // namespace quillmark
