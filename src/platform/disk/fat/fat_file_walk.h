#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/disk/fat/directory_slot.h"

namespace quillmark {

// A stretch of a file's data lying side by side on the medium.
struct ByteRun {
  std::uint64_t fileOffset = 0;
  std::uint64_t mediumOffset = 0;  // from the medium's first byte (the image file's)
  std::uint64_t length = 0;
};

// One file or directory of a FAT disk as a forensic listing shows it: its entry with every
// stamp the entry keeps, whether it was deleted, and where its data lies.
struct FatFile {
  std::string path;  // from the root, UTF-8, "/" between; each name its long one where it has one
  DirectorySlot slot;
  std::uint16_t createdTime = 0;  // DOS packed words; the creation time's 10 ms count beside it
  std::uint8_t createdTenMs = 0;
  std::uint16_t createdDate = 0;
  std::uint16_t accessedDate = 0;
  bool deleted = false;  // its slot marked deleted: the data is where it was, unless reused
  // The bytes its data takes: a file's size, a directory's clusters.
  std::uint64_t length = 0;
  std::vector<ByteRun> runs;
  // Its data ends before `length`: a chain that loops or leads to a free, bad or out-of-range
  // cluster, a deleted file that would run past the data area.
  bool broken = false;
};

}  // namespace quillmark
