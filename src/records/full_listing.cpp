#include "records/full_listing.h"

#include <algorithm>

#include "platform/disk/dos_record.h"
#include "platform/disk/every_level.h"

namespace quillmark {
namespace {

FileEntry Row(const VolumeEntry& entry, const VolumePath& directory) {
  FileEntry row;
  row.name = entry.name;
  row.name.resize(12, ' ');
  if ((entry.attributes & (kDosDirectory | kDosVolumeLabel)) == 0) row.date = entry.date;
  row.time = entry.time;
  row.size = entry.size;
  row.attributes = {entry.attributes};
  for (const std::string& name : directory)
    row.directory += (row.directory.empty() ? "" : "\\") + name;
  return row;
}

}  // namespace

// A directory below the root that cannot be listed is left out, and the listing is then not
// complete.
FullListing ListEveryLevel(Volume& volume) {
  FullListing listing;
  WalkEveryLevel(
      volume,
      [&](const LevelEntry& found) {
        // Grown eight-fold at a time, not two-fold: each move writes every entry again, and
        // room not yet written to costs no memory (a large disk lists tens of thousands).
        if (listing.entries.size() == listing.entries.capacity()) {
          listing.entries.reserve(std::max<std::size_t>(64, listing.entries.capacity() * 8));
        }
        listing.entries.push_back({Row(found.entry, found.directory), found.longPath, {}});
      },
      [&](const VolumePath&) { listing.complete = false; });
  return listing;
}

}  // namespace quillmark
