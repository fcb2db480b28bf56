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

// The checksums of the image file at `path`, and of a block device with `hashDevices` (a
// whole floppy drive is read in a minute); none where it is neither (a directory, a device
// not asked for) or cannot be read. Throws Failure 53 where nothing is there.
std::optional<ImageDigests> HashImageAt(const std::string& path, bool hashDevices = false);

// HashImageAt, and none where nothing is there either.
std::optional<ImageDigests> ImageIfAny(const std::string& path, bool hashDevices = false);

// The checksums of the disk placed as PlaceDisk places it, read from `target` (what its drive
// is on the host), a block device's image only with `hashDevices`. Throws DiskFault when its
// root cannot be read.
DiskFixity HashPlacedDisk(const PlacedDisk& disk, const std::string& target,
                          bool hashDevices = false);

}  // namespace quillmark
