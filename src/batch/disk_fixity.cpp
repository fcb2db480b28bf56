#include "batch/disk_fixity.h"

#include <sys/stat.h>

#include "platform/fixity/file_digests.h"

namespace quillmark {

std::optional<ImageDigests> HashImageAt(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) throw Failure(DosError::FileNotFound);
  if (!S_ISREG(st.st_mode)) return std::nullopt;
  try {
    return HashImageFile(path);
  } catch (const Failure& failure) {
    if (failure.error() == DosError::FileNotFound) throw;
    return std::nullopt;
  }
}

DiskFixity HashPlacedDisk(const PlacedDisk& disk, const std::string& target) {
  DiskFixity fixity;
  try {
    fixity.image = HashImageAt(target);
  } catch (const Failure&) {
    // Gone since it was read: the files say what was read.
  }
  try {
    const OpenedDrive opened = disk.drives.Open(disk.letter);
    fixity.files = HashVolumeFiles(*opened.volume);
  } catch (const Failure& failure) {
    throw DiskFault{FailureReason(failure)};
  }
  return fixity;
}

}  // namespace quillmark
