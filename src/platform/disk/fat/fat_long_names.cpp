#include "platform/disk/fat/fat_directory_reader.h"
#include "platform/disk/fat/fat_volume.h"
#include "platform/disk/fat/long_name.h"

namespace quillmark {

std::vector<std::string> FatVolume::LongNames(const VolumePath& directory) {
  FatDirectoryReader slots(sectors_, geometry_, fat_, LocateDirectory(directory, directory.size()));
  LongNameReader reader;
  slots.SeeEverySlot([&](std::span<const std::uint8_t> slot) { reader.Feed(slot); });
  std::vector<std::string> names;
  while (slots.NextSlot()) names.push_back(reader.name());
  return names;
}

}  // namespace quillmark
