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

TEST(DiskSpace, MeasuresTheDriveNamedByItsFirstCharacter) {
  const std::string root = testing::TestDirectory();
  testing::RunIn(root, "mkfs.fat -C floppy.img 1440 >/dev/null");
  const Drives drives({"QM4_B=" + root + "/floppy.img", "QM4_C=" + root});
  Dos dos(drives);
  const DiskClusters floppy = DiskFreeClusters(dos, "b");
  EXPECT_EQ(floppy.totalClusters, 2847);
  EXPECT_EQ(floppy.sectorsPerCluster, 1);
  EXPECT_EQ(floppy.bytesPerSector, 512);
  EXPECT_EQ(DiskSpace(dos, "b:").totalBytes, 2847 * 512);
  EXPECT_EQ(DiskSpace(dos, "B").freeBytes, DiskSpace(dos, "b").totalBytes);
  // An empty drive text measures the current drive, here the scratch directory.
  EXPECT_EQ(DiskSpace(dos, "").totalBytes, DiskSpace(dos, "C").totalBytes);
  EXPECT_THROW(DiskSpace(dos, "Q"), Failure);
}

}  // namespace
}  // namespace quillmark
