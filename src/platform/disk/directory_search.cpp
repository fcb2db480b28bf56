#include "platform/disk/directory_search.h"

#include <utility>

#include "platform/disk/dos_record.h"
#include "platform/disk/dos_wildcard.h"
#include "platform/machine/failure.h"
#include "platform/text/dos_upper.h"

namespace quillmark {
namespace {

// Hidden, system, label and directory entries need their bit in the search attributes; a
// search for the label alone finds nothing else.
bool Admits(std::uint8_t searchAttributes, std::uint8_t attributes) {
  if (searchAttributes == kDosVolumeLabel) return (attributes & kDosVolumeLabel) != 0;
  return (attributes & (kDosHidden | kDosSystem | kDosVolumeLabel | kDosDirectory) &
          ~searchAttributes) == 0;
}

}  // namespace

DirectorySearch::DirectorySearch(std::shared_ptr<Volume> volume, const VolumePath& directory,
                                 std::string_view pattern, std::uint8_t attributes)
    : volume_(std::move(volume)),
      slot_(WildcardSlot(DosUpper(std::string(pattern)))),
      attributes_(attributes) {
  try {
    reader_ = volume_->OpenDirectory(directory);
  } catch (const Failure&) {
    volume_.reset();
    complete_ = false;
  }
}

DirectorySearch DirectorySearch::Unreadable() {
  DirectorySearch search;
  search.complete_ = false;
  return search;
}

std::optional<VolumeEntry> DirectorySearch::Next() {
  try {
    while (reader_) {
      std::optional<VolumeEntry> entry = reader_->Next();
      if (!entry) break;
      if (MatchesWildcardSlot(slot_, entry->name) && Admits(attributes_, entry->attributes))
        return entry;
    }
  } catch (const Failure&) {
    complete_ = false;
  }
  // The whole directory is at hand, or all of it that could be read: the disk is let go.
  reader_.reset();
  volume_.reset();
  return std::nullopt;
}

}  // namespace quillmark
