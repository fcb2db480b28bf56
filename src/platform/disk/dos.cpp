/*
 * Answers attribute and free-space queries by opening the drive for that one call and asking its
 * volume.
 */
#include "platform/disk/dos.h"

#include "platform/disk/dos_record.h"
#include "platform/machine/failure.h"

namespace quillmark {
namespace {

std::string_view AsciiZ(std::string_view text) {
  return text.substr(0, text.find('\0'));
}

}  // namespace

Dos::Dos(const Drives& drives) : drives_(drives) {}

std::optional<std::uint8_t> Dos::GetFileAttributes(std::string_view fileName) {
  try {
    const DosLocation location = drives_.Locate(AsciiZ(fileName));
    // The root has no directory entry to take attributes from, and back() and pop_back() below
    // need at least one component.
    if (location.path.empty()) return std::nullopt;
    const OpenedDrive opened = drives_.Open(location.drive);
    if (opened.host) return opened.host->Entry(location.path).attributes;
    VolumePath directory = opened.Names(location.path);
    const std::string name = directory.back();
    directory.pop_back();
    for (const VolumeEntry& e : opened.volume->List(directory)) {
      // A volume label shares the name field with files, so a label spelled like the wanted name
      // must not answer for it.
      if (e.name == name && e.name != "." && e.name != ".." && !(e.attributes & kDosVolumeLabel)) {
        return e.attributes;
      }
    }
  } catch (const Failure&) {
  }
  return std::nullopt;
}

VolumeSpace Dos::GetDiskFreeSpace(char letter) {
  return drives_.Open(letter).volume->Space();
}

}  // namespace quillmark
