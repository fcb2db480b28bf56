#include "records/full_listing.h"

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
        listing.entries.push_back({Row(found.entry, found.directory), found.longPath, {}});
      },
      [&](const VolumePath&) { listing.complete = false; });
  return listing;
}

}  // namespace quillmark
