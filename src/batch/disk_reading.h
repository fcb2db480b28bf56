#pragma once
#include <string>

#include "disk_library/disk_library.h"
#include "platform/disk/drives.h"
#include "platform/disk/failure_reason.h"
#include "platform/machine/failure.h"
#include "platform/machine/machine.h"
#include "records/catalogue.h"
#include "records/full_listing.h"

namespace quillmark {

// A disk that could not be read, and why, in words for the command line.
struct DiskFault {
  std::string reason;
};

// One read of a disk a tool was given, and where it came from, as the library records it;
// every level of it where the read was asked to list them.
struct DiskRead {
  Catalogue catalogue;
  ReadSource source;
  FullListing listing;
};

// Whether a read lists every level of the disk as well as the label's rows.
enum class Levels { LabelRows, Every };

// The drives with the disk that a command-line argument names in a drive, and that drive:
// an image file, a block device or a directory by its path goes into drive `letter`; a drive
// letter alone ("B:", see DriveNamed) names a drive of the program as it is mapped. Throws
// DiskFault for a path that does not exist.
struct PlacedDisk {
  Drives drives;
  char letter;
};
PlacedDisk PlaceDisk(const Drives& drives, const std::string& disk, char letter);

// Reads the disk that a command-line argument names as Read Drive reads it (ReadCatalogue:
// the root and two levels, at most 254 entries, sorted), without prompts, the disk placed
// as PlaceDisk places it, as `program` (the library's word for who read it), and with
// Levels::Every its full listing in the same hold of the disk. A directory that could not
// be listed leaves the catalogue incomplete. Throws DiskFault when the disk cannot be read
// at all.
DiskRead ReadNamedDisk(const Drives& drives, const std::string& disk, char letter,
                       CalendarDate today, const std::string& program, Levels levels);

// Where a disk that a command-line argument names was read from, as the library records it:
// the target of the drive a drive letter names, else the path; when, and by which program;
// no serial number.
ReadSource SourceNamed(const Drives& drives, const std::string& disk, char letter,
                       const std::string& program);

// Lists every level of the disk placed as PlaceDisk places it. Throws DiskFault when its
// root cannot be read.
FullListing ListEveryLevel(const PlacedDisk& disk);

// Today's date on the host clock.
CalendarDate Today();

// Why a disk could not be read, for standard error: a path with the reason; a drive with
// the path it is mapped to, or, when that path leads nowhere, what to set instead.
std::string FaultWords(const Drives& drives, const std::string& disk, const DiskFault& fault);

}  // namespace quillmark
