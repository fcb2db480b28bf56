#include "device_queries/list_directory.h"

#include <utility>

#include "platform/machine/failure.h"

namespace quillmark {
namespace {

bool Passes(DosAttributes attributes, int mask) {
  return (attributes.bits & mask & kDosAttributeBits) != 0 ||
         (attributes.bits == 0 && mask == kEveryEntry);
}

}  // namespace

bool VisitDirectory(const Drives& drives, char drive, const VolumePath& directory,
                    std::string_view pattern, int mask,
                    const std::function<bool(const FileEntry&)>& visit) {
  // The search admits every kind of entry; the mask only filters what comes back.
  DirectorySearch search = drives.Search(drive, directory, pattern, kEveryEntry);
  while (const std::optional<VolumeEntry> entry = search.Next()) {
    const FileEntry row = ListedRow(*entry);
    // A visit that wants no more asks the disk for nothing more: on a floppy the next entry
    // may cost a sector that nobody needs.
    if (Passes(row.attributes, mask) && !visit(row)) return true;
  }
  return search.Complete();
}

DirectoryListing ListDirectory(Dos& dos, const std::string& pattern, std::span<FileEntry> rows,
                               int mask) {
  DosLocation location;
  try {
    location = dos.drives().Locate(pattern);
  } catch (const Failure&) {
    return {0, false};
  }
  if (location.path.empty()) return {};  // a drive's root names no entry to match
  const std::string names = location.path.back();
  location.path.pop_back();
  int found = 0;
  const auto visit = [&](const FileEntry& entry) {
    if (rows.empty()) return false;
    FileEntry& row = rows[found++];
    FileEntry listed = entry;  // the row keeps its own comment and directory
    listed.comment = std::move(row.comment);
    listed.directory = std::move(row.directory);
    row = std::move(listed);
    return static_cast<std::size_t>(found) < rows.size();
  };
  const bool complete =
      VisitDirectory(dos.drives(), location.drive, location.path, names, mask, visit);
  return {found, complete};
}

}  // namespace quillmark
