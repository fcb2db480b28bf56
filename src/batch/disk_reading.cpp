/*
 * Turns the disk named on a command line into a catalogue, a record of where it came from and, on
 * request, a listing of every level. PlaceDisk works on a copy of the caller's drives, so an image
 * mapped for one read leaves the caller's table as it was, and the later steps use that copy and
 * its letter. A Failure from the layers below leaves the reading functions as a DiskFault, whose
 * reason FaultWords then puts into a message.
 */
#include "batch/disk_reading.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <optional>

#include "catalogue/read_catalogue.h"
#include "disk_library/read_source.h"
#include "platform/disk/dos.h"
#include "platform/disk/dos_files.h"
#include "platform/machine/failure.h"

namespace quillmark {

PlacedDisk PlaceDisk(const Drives& drives, const std::string& disk, char letter) {
  PlacedDisk placed{drives, letter};
  if (const std::optional<char> named = DriveNamed(disk)) {
    placed.letter = *named;
  } else {
    struct stat st {};
    // Only proves that the path leads somewhere; whether it holds a readable disk shows when the
    // drive is opened.
    if (::stat(disk.c_str(), &st) != 0) throw DiskFault{std::strerror(errno)};
    placed.drives.MapDrive(letter, disk);
  }
  return placed;
}

DiskRead ReadNamedDisk(const Drives& drives, const std::string& disk, char letter,
                       CalendarDate today, const std::string& program, Levels levels) {
  const PlacedDisk placed = PlaceDisk(drives, disk, letter);
  const Drives& mapped = placed.drives;
  // From here on the letter is the one placed: for the argument "B:" with `letter` 'A' it becomes
  // 'B', so the catalogue and its source name the same drive.
  letter = placed.letter;
  Dos dos(mapped);
  const DosFiles files(mapped);
  UnattendedGuard failures;
  // The disk opened once for the read, its full listing and its serial number: no sector is
  // read twice.
  const DriveHold hold(mapped);
  try {
    // Braced values are evaluated in order, so the catalogue is read before its source is taken.
    DiskRead read{ReadCatalogue({dos, files, failures, today}, letter),
                  ReadSourceOf(mapped, letter, program),
                  {}};
    // A DiskFault thrown in here is no Failure, so it passes the handler below unchanged.
    if (levels == Levels::Every) read.listing = ListEveryLevel(placed);
    return read;
  } catch (const Failure& failure) {
    throw DiskFault{FailureReason(failure)};
  }
}

ReadSource SourceNamed(const Drives& drives, const std::string& disk, char letter,
                       const std::string& program) {
  const std::optional<char> drive = DriveNamed(disk);
  return {LibraryTimestamp(std::chrono::system_clock::now()), drive.value_or(letter),
          drive ? drives.Target(*drive) : disk, std::nullopt, program};
}

FullListing ListEveryLevel(const PlacedDisk& disk) {
  try {
    const OpenedDrive opened = disk.drives.Open(disk.letter);
    return ListEveryLevel(*opened.volume);
  } catch (const Failure& failure) {
    throw DiskFault{FailureReason(failure)};
  }
}

CalendarDate Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  // The C library counts years from 1900 and months from 0, so 124, 0, 5 becomes 2024, 1, 5.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string FaultWords(const Drives& drives, const std::string& disk, const DiskFault& fault) {
  const std::optional<char> drive = DriveNamed(disk);
  if (!drive) return disk + ": " + fault.reason;
  // The advice replaces the whole message, the fault's own reason included.
  if (auto advice = MissingDriveAdvice(drives, *drive)) return *advice;
  return "drive " + std::string(1, *drive) + " (" + drives.Target(*drive) + "): " + fault.reason;
}

}  // namespace quillmark
