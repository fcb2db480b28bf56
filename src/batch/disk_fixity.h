#pragma once
#include <optional>
#include <string>
#include <vector>

#include "batch/disk_reading.h"
#include "platform/disk/digests.h"

namespace quillmark {

// The checksums of a disk a tool was given: of its image where it is a file, and of every
// file at every level.
struct DiskFixity {
  std::optional<ImageDigests> image;
  std::vector<FileDigests> files;
};

// The checksums of the image file at `path`; none where it is no regular file (a directory,
// a device) or cannot be read. Throws Failure 53 where nothing is there.
std::optional<ImageDigests> HashImageAt(const std::string& path);

// The checksums of the disk placed as PlaceDisk places it, read from `target` (what its drive
// is on the host). Throws DiskFault when its root cannot be read.
DiskFixity HashPlacedDisk(const PlacedDisk& disk, const std::string& target);

}  // namespace quillmark
