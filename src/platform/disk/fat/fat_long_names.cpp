#include "platform/disk/fat/fat_directory_reader.h"
#include "platform/disk/fat/fat_volume.h"
#include "platform/disk/fat/long_name.h"

namespace quillmark {

// The long names are read from the slots before each entry, in a walk of their own over the
// sectors the entries' walk has already read.
std::vector<NamedEntry> FatVolume::ListNamed(const VolumePath& directory) {
  std::vector<NamedEntry> named;
  for (VolumeEntry& entry : List(directory)) named.push_back({std::move(entry), {}});
  FatDirectoryReader slots(sectors_, geometry_, fat_, LocateDirectory(directory, directory.size()));
  LongNameReader reader;
  slots.SeeEverySlot([&](std::span<const std::uint8_t> slot) { reader.Feed(slot); });
  for (std::size_t i = 0; i < named.size() && slots.NextSlot(); ++i)
    named[i].longName = reader.name();
  return named;
}

}  // namespace quillmark
