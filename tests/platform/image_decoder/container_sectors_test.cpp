#include "platform/image_decoder/container_sectors.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "platform/disk/fat/fat_volume.h"
#include "platform/disk/host_tree.h"
#include "platform/disk/image_reader/decoded_disk.h"
#include "platform/disk/image_reader/decoding_process.h"

namespace quillmark {
namespace {

using testing::FailureNumber;
using testing::HostFileBytes;
using testing::RunIn;

// The offset of the record of sector `sector` on cylinder `cylinder`, head `head` in the
// ImageDisk file `imd`: its type byte, then its data. The file is the signature line and
// comment up to an EOF byte, then per track a header (mode, cylinder, head with the flags of
// the optional maps, sector count, size code), the sector numbers, the optional cylinder and
// head maps, and a record per sector: type 0 none, odd types the data, even types one byte
// that fills the sector.
std::size_t ImdSectorRecord(const std::string& imd, int cylinder, int head, int sector) {
  std::size_t at = imd.find('\x1A') + 1;
  while (at + 5 <= imd.size()) {
    const int trackCylinder = static_cast<unsigned char>(imd[at + 1]);
    const int flags = static_cast<unsigned char>(imd[at + 2]);
    const int count = static_cast<unsigned char>(imd[at + 3]);
    const std::size_t size = std::size_t{128} << static_cast<unsigned char>(imd[at + 4]);
    const std::size_t numbers = at + 5;
    std::size_t record = numbers + count * (1 + ((flags & 0x80) != 0) + ((flags & 0x40) != 0));
    for (int s = 0; s < count; ++s) {
      if (trackCylinder == cylinder && (flags & 0x0F) == head &&
          static_cast<unsigned char>(imd[numbers + s]) == sector) {
        return record;
      }
      const int type = static_cast<unsigned char>(imd[record]);
      record += 1 + (type == 0 ? 0 : type % 2 == 1 ? size : 1);
    }
    at = record;
  }
  ADD_FAILURE() << "no sector " << cylinder << "/" << head << "/" << sector;
  return 0;
}

// Marks the sector as read with a data error, as ImageDisk records a bad sector it copied.
void MarkUnreadable(std::string& imd, int cylinder, int head, int sector) {
  char& type = imd[ImdSectorRecord(imd, cylinder, head, sector)];
  ASSERT_TRUE(type == 1 || type == 2) << int(type);
  type = static_cast<char>(type + 4);  // 1 -> 5, 2 -> 6: the same data, with an error
}

std::string Listed(Volume& volume) {
  std::string text;
  for (const VolumeEntry& e : volume.List({})) text += e.name + " ";
  return text + std::to_string(volume.Space().freeClusters);
}

TEST(ContainerSectors, ABadSectorFailsOnlyTheReadThatMeetsIt) {
  const std::string work = testing::TestDirectory();
  RunIn(work,
        "export MTOOLS_SKIP_CHECK=1; mkfs.fat -C floppy.raw -n MARKED 1440 >/dev/null && "
        "echo x >a.txt && mcopy -i floppy.raw a.txt ::/ && "
        "dsktrans -itype raw -otype imd floppy.raw floppy.imd >/dev/null 2>&1");
  const std::string imd = HostFileBytes(work + "/floppy.imd");
  const std::string expected = Listed(*OpenFatVolume(work + "/floppy.raw"));
  struct Case {
    const char* name;
    int cylinder, head, sector;
    int number;  // of the failure of listing the root and counting the free space
  };
  const Case kCases[] = {
      // Logical sector 19 (after the boot sector and two FATs of nine): the root directory.
      {"in the root directory", 0, 1, 2, 57},
      {"in the free space at the end of the disk", 79, 1, 18, 0},
      {"in the first FAT, which holds the free space", 0, 0, 2, 57},
  };
  // The disk decoded here, and decoded by quillmark-unpack for the program, which hands the
  // unreadable sectors over beside the disk.
  struct Way {
    const char* name;
    std::function<std::unique_ptr<Volume>(const std::string& container)> open;
  };
  const Way kWays[] = {
      {"decoded in this process",
       [](const std::string& container) {
         const HostFd decoded = MemoryFile();
         ContainerSectors(container, "imd", decoded.get());
         return std::make_unique<FatVolume>(ReceivedSectors(decoded));
       }},
      {"decoded by the tool",
       [&](const std::string& container) {
         std::ofstream(work + "/disk.img", std::ios::binary) << container;
         return OpenFatVolume(work + "/disk.img");
       }},
  };
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.name);
    for (const Case& c : kCases) {
      SCOPED_TRACE(c.name);
      std::string damaged = imd;
      MarkUnreadable(damaged, c.cylinder, c.head, c.sector);
      const std::unique_ptr<Volume> volume = way.open(damaged);
      std::string listed;
      EXPECT_EQ(FailureNumber([&] { listed = Listed(*volume); }), c.number);
      if (c.number == 0) {
        EXPECT_EQ(listed, expected);
      }
    }
    EXPECT_EQ(Listed(*way.open(imd)), expected);
  }
}

TEST(ContainerSectors, BytesTheDriverDoesNotTakeAreNoDisk) {
  const std::string raw(1474560, '\0');
  for (const char* type : {"imd", "tele", "copyqm", "edsk", "no such driver"}) {
    SCOPED_TRACE(type);
    const HostFd decoded = MemoryFile();
    EXPECT_EQ(FailureNumber([&] { ContainerSectors(raw, type, decoded.get()); }), 72);
  }
}

}  // namespace
}  // namespace quillmark
