#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/disk/drives.h"
#include "platform/disk/volume.h"

namespace quillmark {

// DOS's own services over the drives, as the program calls them: get file attributes, get
// disk free space and the current drive; directory searches are the drives' own
// (Drives::Search). Text handed over is DOS text: CP437 bytes, ended by the string's end or
// by a NUL byte.
class Dos {
 public:
  explicit Dos(const Drives& drives);
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;

  // The current drive's letter (function 19h gives it as 0 for A).
  char CurrentDrive() const { return drives_.CurrentDrive(); }
  const Drives& drives() const { return drives_; }

  // Get file attributes (4300h): the attribute byte of a file or directory, nothing when DOS
  // cannot read it (no such file, no such path, drive not ready, the root itself).
  std::optional<std::uint8_t> GetFileAttributes(std::string_view fileName);

  // Get disk free space (36h) of drive `letter`. Throws Failure 71 when the drive is not
  // ready.
  VolumeSpace GetDiskFreeSpace(char letter);

 private:
  const Drives& drives_;
};

}  // namespace quillmark
