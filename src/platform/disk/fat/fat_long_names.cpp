#include "platform/disk/fat/fat_volume.h"
#include "platform/disk/fat/long_name.h"

namespace quillmark {

std::vector<std::string> FatVolume::LongNames(const VolumePath& directory) {
  LongNameReader reader;
  std::vector<std::string> names;
  ForEachSlot(
      LocateDirectory(directory, directory.size()),
      [&](const DirectorySlot&) {
        names.push_back(reader.name());
        return true;
      },
      [&](std::span<const std::uint8_t> slot) { reader.Feed(slot); });
  return names;
}

}  // namespace quillmark
