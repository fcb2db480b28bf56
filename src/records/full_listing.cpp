#include "records/full_listing.h"

#include <algorithm>

#include "platform/disk/every_level.h"

namespace quillmark {
namespace {

FileEntry Row(const VolumeEntry& entry, const VolumePath& directory) {
  FileEntry row = ListedRow(entry);
  if (row.IsDirectory() || row.IsVolumeLabel()) row.date.reset();
  row.directory = DirectoryText(directory);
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
