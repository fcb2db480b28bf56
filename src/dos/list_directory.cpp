#include "dos/list_directory.h"

#include <cstdint>

#include "dos/search_record.h"

namespace quillmark {
namespace {

bool Passes(int attribute, int mask) {
  return (attribute & mask & 63) != 0 || (attribute == 0 && mask == kEveryEntry);
}

}  // namespace

int ListDirectory(Dos& dos, const std::string& pattern, std::span<FileEntry> rows, int mask) {
  int found = 0;
  SearchRecord record;
  // DOS is always asked for every kind of entry; the mask only filters what comes back.
  int failed = FindFirst(dos, pattern, record, kEveryEntry);
  while (failed == 0 && static_cast<std::size_t>(found) < rows.size()) {
    const int attribute = static_cast<std::uint8_t>(record[21]);
    if (Passes(attribute, mask)) {
      const DirEntry entry = ParseSearchRecord(record);
      FileEntry& row = rows[found++];
      row.name = entry.name;
      row.date = entry.date;
      row.time = entry.time;
      // DOS counts sizes unsigned: a FAT32 file of 2 GB or more has the top bit set.
      row.sizeText = " " + std::to_string(static_cast<std::uint32_t>(entry.size));
      row.attributes = AttributeLetters(attribute);
    }
    failed = FindNext(dos, pattern, record, kEveryEntry);
  }
  return found;
}

}  // namespace quillmark
