#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "platform/disk/volume.h"

namespace quillmark {

// A DOS path holds at most 64 characters: no directory lies deeper than 32 levels, and a
// damaged disk whose directories lead back to one another ends there.
constexpr std::size_t kDeepestLevel = 32;

// One entry met on a walk of every level: the entry, the directory it is in (DOS names from
// the root), and its own path in long names, "/" between them, UTF-8 (the short name where
// it has no long one).
struct LevelEntry {
  const VolumeEntry& entry;
  const VolumePath& directory;
  const std::string& longPath;
};

// Calls `visit` with every entry of every level of `volume` but "." and "..", each
// directory's entries in their order before those of the directories in it. A directory below
// the root that cannot be listed, or lies deeper than kDeepestLevel, is passed over and given
// to `unlisted`; the root's failure is thrown, as Volume::ListNamed throws it.
void WalkEveryLevel(Volume& volume, const std::function<void(const LevelEntry&)>& visit,
                    const std::function<void(const VolumePath&)>& unlisted);

}  // namespace quillmark
