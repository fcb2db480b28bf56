/*
 * Gathers checksums on two levels: of an image file or device by its host path, and of the files
 * in a placed disk's volume. A missing image is tolerated, but a volume that cannot be read ends
 * in a DiskFault.
 */
#include "batch/disk_fixity.h"

#include <sys/stat.h>

#include "platform/fixity/file_digests.h"

namespace quillmark {

std::optional<ImageDigests> HashImageAt(const std::string& path, bool hashDevices) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) throw Failure(DosError::FileNotFound);
  if (!S_ISREG(st.st_mode) && !(hashDevices && S_ISBLK(st.st_mode))) return std::nullopt;
  try {
    return HashImageFile(path);
  } catch (const Failure& failure) {
    // The file can vanish between stat and the reading; that still counts as nothing there, other
    // failures as no checksums.
    if (failure.error() == DosError::FileNotFound) throw;
    return std::nullopt;
  }
}

std::optional<ImageDigests> ImageIfAny(const std::string& path, bool hashDevices) {
  try {
    return HashImageAt(path, hashDevices);
  } catch (const Failure&) {
    return std::nullopt;
  }
}

DiskFixity HashPlacedDisk(const PlacedDisk& disk, const std::string& target, bool hashDevices) {
  // An image gone since it was read leaves the files to say what was read.
  DiskFixity fixity{ImageIfAny(target, hashDevices), {}};
  try {
    const OpenedDrive opened = disk.drives.Open(disk.letter);
    fixity.files = HashVolumeFiles(*opened.volume);
  } catch (const Failure& failure) {
    throw DiskFault{FailureReason(failure)};
  }
  return fixity;
}

}  // namespace quillmark
