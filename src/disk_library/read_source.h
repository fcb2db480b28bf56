#pragma once
#include <string>

#include "disk_library/disk_library.h"
#include "platform/disk/drives.h"

namespace quillmark {

// Where the disk in drive `letter` was read from, as the library records it: now, the drive,
// what the drive is on the host, the serial number of a FAT disk from its boot sector (none
// where the disk is gone by now), and `program`, which read it. The drive is opened as
// Drives::Open opens it: while the read's DriveHold lives, the disk the read held, so that
// its boot sector is not read again.
ReadSource ReadSourceOf(const Drives& drives, char letter, const std::string& program);

}  // namespace quillmark
