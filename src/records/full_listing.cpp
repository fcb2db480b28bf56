#include "records/full_listing.h"

#include "platform/disk/dos_record.h"
#include "platform/machine/failure.h"
#include "platform/text/cp437.h"

namespace quillmark {
namespace {

// A DOS path holds at most 64 characters: no directory lies deeper than 32 levels, and a
// damaged disk whose directories lead back to one another ends here.
constexpr std::size_t kDeepestLevel = 32;

struct Directory {
  VolumePath path;
  std::string dosPath;   // GAMES\SAVES
  std::string longPath;  // Games/Saved games
};

class Walk {
 public:
  explicit Walk(Volume& volume) : volume_(volume) {}

  // Lists `directory` and then the directories in it; throws what the volume throws.
  void List(const Directory& directory) {
    std::vector<Directory> below;
    for (const auto& [entry, longName] : volume_.ListNamed(directory.path)) {
      if (entry.name == "." || entry.name == "..") continue;
      const std::string shown = longName.empty() ? Cp437ToUtf8(entry.name) : longName;
      const std::string longPath =
          directory.longPath.empty() ? shown : directory.longPath + "/" + shown;
      listing.entries.push_back({Row(entry, directory.dosPath), longPath, {}});
      if ((entry.attributes & kDosDirectory) == 0) continue;
      VolumePath path = directory.path;
      path.push_back(entry.name);
      below.push_back(
          {path, directory.dosPath.empty() ? entry.name : directory.dosPath + "\\" + entry.name,
           longPath});
    }
    for (const Directory& next : below) ListBelow(next);
  }

  FullListing listing;

 private:
  static FileEntry Row(const VolumeEntry& entry, const std::string& directory) {
    FileEntry row;
    row.name = entry.name;
    row.name.resize(12, ' ');
    if ((entry.attributes & (kDosDirectory | kDosVolumeLabel)) == 0) row.date = entry.date;
    row.time = entry.time;
    row.size = entry.size;
    row.attributes = {entry.attributes};
    row.directory = directory;
    return row;
  }

  // A directory below the root that cannot be listed is left out, and the listing is then
  // not complete.
  void ListBelow(const Directory& directory) {
    if (directory.path.size() > kDeepestLevel) {
      listing.complete = false;
      return;
    }
    try {
      List(directory);
    } catch (const Failure&) {
      listing.complete = false;
    }
  }

  Volume& volume_;
};

}  // namespace

FullListing ListEveryLevel(Volume& volume) {
  Walk walk(volume);
  walk.List({});
  return walk.listing;
}

}  // namespace quillmark
