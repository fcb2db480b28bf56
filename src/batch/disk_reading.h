#pragma once
#include <string>

#include "library/disk_library.h"
#include "platform/disk/drives.h"
#include "platform/machine/machine.h"
#include "records/catalogue.h"

namespace quillmark {

// A disk that could not be read, and why, in words for the command line.
struct DiskFault {
  std::string reason;
};

// One read of a disk a tool was given, and where it came from, as the library records it.
struct DiskRead {
  Catalogue catalogue;
  ReadSource source;
};

// Reads the disk that a command-line argument names as Read Drive reads it (ReadCatalogue:
// the root and two levels, at most 254 entries, sorted), without prompts: an image file, a
// block device or a directory by its path, read as the disk in drive `letter`; or the drive
// of the program that a drive letter alone names ("B:", see DriveNamed). A directory that
// could not be listed leaves the catalogue incomplete. Throws DiskFault when the disk cannot
// be read at all.
DiskRead ReadNamedDisk(const Drives& drives, const std::string& disk, char letter,
                       CalendarDate today);

// Today's date on the host clock.
CalendarDate Today();

}  // namespace quillmark
