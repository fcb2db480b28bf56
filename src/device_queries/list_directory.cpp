#include "device_queries/list_directory.h"

#include <utility>

#include "device_queries/search_record.h"

namespace quillmark {
namespace {

bool Passes(DosAttributes attributes, int mask) {
  return (attributes.bits & mask & kDosAttributeBits) != 0 ||
         (attributes.bits == 0 && mask == kEveryEntry);
}

}  // namespace

bool VisitDirectory(Dos& dos, const std::string& pattern, int mask,
                    const std::function<bool(const FileEntry&)>& visit) {
  SearchRecord record;
  // DOS is always asked for every kind of entry; the mask only filters what comes back.
  int failed = FindFirst(dos, pattern, record, kEveryEntry);
  while (failed == 0) {
    const DirEntry entry = ParseSearchRecord(record);
    if (Passes(entry.attributes, mask)) {
      FileEntry row;
      row.name = entry.name;
      row.date = entry.stamp.date;
      row.time = entry.stamp.time;
      row.size = entry.size;
      row.attributes = entry.attributes;
      // A visit that wants no more asks DOS for nothing more: on a floppy the next entry may
      // cost a sector that nobody needs.
      if (!visit(row)) return true;
    }
    failed = FindNext(dos, pattern, record, kEveryEntry);
  }
  return failed != kSearchUnreadable;
}

DirectoryListing ListDirectory(Dos& dos, const std::string& pattern, std::span<FileEntry> rows,
                               int mask) {
  int found = 0;
  if (rows.empty())
    return {0, VisitDirectory(dos, pattern, mask, [](const FileEntry&) { return false; })};
  const bool complete = VisitDirectory(dos, pattern, mask, [&](const FileEntry& entry) {
    FileEntry& row = rows[found++];
    FileEntry listed = entry;  // the row keeps its own comment and directory
    listed.comment = std::move(row.comment);
    listed.directory = std::move(row.directory);
    row = std::move(listed);
    return static_cast<std::size_t>(found) < rows.size();
  });
  return {found, complete};
}

}  // namespace quillmark
