#pragma once
// What the fuzz targets do with a volume they could open: every directory listed (with its
// long names) down to a few levels, every file read (whole, and piece by piece as it is
// hashed) and the free space counted. A damaged volume
// may fail with a DOS error; it must never crash or hang.
#include <cstddef>
#include <cstdint>

#include "platform/disk/volume.h"
#include "platform/machine/failure.h"

namespace fuzzing {

inline void Visit(quillmark::Volume& volume, const quillmark::VolumePath& directory) {
  constexpr std::size_t kMaxDepth = 4;
  constexpr std::uint8_t kVolumeLabel = 0x08;
  constexpr std::uint8_t kDirectory = 0x10;
  std::vector<quillmark::VolumeEntry> entries;
  try {
    entries = volume.List(directory);
    volume.ListNamed(directory);  // the VFAT pieces between the entries put together
  } catch (const quillmark::Failure&) {
    return;
  }
  for (const quillmark::VolumeEntry& entry : entries) {
    if (entry.attributes & kVolumeLabel) continue;
    quillmark::VolumePath below = directory;
    below.push_back(entry.name);
    if (!(entry.attributes & kDirectory)) {
      try {
        volume.ReadFile(below);
      } catch (const quillmark::Failure&) {
      }
      try {
        volume.ReadFileData(below, [](std::span<const std::uint8_t>) {});
      } catch (const quillmark::Failure&) {
      }
    } else if (entry.name != "." && entry.name != ".." && below.size() <= kMaxDepth) {
      Visit(volume, below);
    }
  }
}

inline void WalkVolume(quillmark::Volume& volume) {
  Visit(volume, {});
  try {
    volume.Space();
  } catch (const quillmark::Failure&) {
  }
}

}  // namespace fuzzing
