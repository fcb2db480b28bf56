/*
 * Walks a volume's directory tree from the root, passing entries to `visit` and the directories it
 * could not go into to `unlisted`. Short names build the path used for listing, long names the
 * path meant for display.
 */
#include "platform/disk/every_level.h"

#include <utility>
#include <vector>

#include "platform/disk/dos_record.h"
#include "platform/machine/failure.h"
#include "platform/text/cp437.h"

namespace quillmark {
namespace {

struct Directory {
  VolumePath path;
  std::string longPath;
};

void ListLevel(Volume& volume, const Directory& directory,
               const std::function<void(const LevelEntry&)>& visit,
               const std::function<void(const VolumePath&)>& unlisted) {
  // Subdirectories wait here until the whole level has been visited.
  std::vector<Directory> below;
  for (const auto& [entry, longName] : volume.ListNamed(directory.path)) {
    if (entry.name == "." || entry.name == "..") continue;
    const std::string shown = longName.empty() ? Cp437ToUtf8(entry.name) : longName;
    std::string longPath = directory.longPath.empty() ? shown : directory.longPath + "/" + shown;
    visit({entry, directory.path, longPath});
    if ((entry.attributes & kDosDirectory) == 0) continue;
    VolumePath path = directory.path;
    path.push_back(entry.name);
    below.push_back({std::move(path), std::move(longPath)});
  }
  for (const Directory& next : below) {
    // The depth limit also ends the recursion on a damaged disk whose directories lead back to
    // themselves.
    if (next.path.size() > kDeepestLevel) {
      unlisted(next.path);
      continue;
    }
    // One unreadable directory costs only its own branch; its siblings are still walked.
    try {
      ListLevel(volume, next, visit, unlisted);
    } catch (const Failure&) {
      unlisted(next.path);
    }
  }
}

}  // namespace

void WalkEveryLevel(Volume& volume, const std::function<void(const LevelEntry&)>& visit,
                    const std::function<void(const VolumePath&)>& unlisted) {
  // A failure to list the root itself is not caught and reaches the caller.
  ListLevel(volume, {}, visit, unlisted);
}

}  // namespace quillmark
