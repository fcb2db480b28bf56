/*
 * Runs one DOS search and copies the decoded entries that pass the mask into the caller's rows.
 * The record carries the search state from each call to the next, so the loop keeps using the same
 * one.
 */
#include "dos/list_directory.h"

#include "dos/search_record.h"

namespace quillmark {
namespace {

bool Passes(DosAttributes attributes, int mask) {
  // A plain entry, with no bits set, can never pass the AND, so it is let through only when the
  // mask is exactly kEveryEntry.
  return (attributes.bits & mask & kDosAttributeBits) != 0 ||
         (attributes.bits == 0 && mask == kEveryEntry);
}

}  // namespace

DirectoryListing ListDirectory(Dos& dos, const std::string& pattern, std::span<FileEntry> rows,
                               int mask) {
  int found = 0;
  SearchRecord record;
  // DOS is always asked for every kind of entry; the mask only filters what comes back.
  int failed = FindFirst(dos, pattern, record, kEveryEntry);
  while (failed == 0 && static_cast<std::size_t>(found) < rows.size()) {
    const DirEntry entry = ParseSearchRecord(record);
    if (Passes(entry.attributes, mask)) {
      FileEntry& row = rows[found++];
      row.name = entry.name;
      row.date = entry.stamp.date;
      row.time = entry.stamp.time;
      row.size = entry.size;
      row.attributes = entry.attributes;
    }
    failed = FindNext(dos, pattern, record, kEveryEntry);
  }
  return {found, failed != kSearchUnreadable};
}

}  // namespace quillmark
