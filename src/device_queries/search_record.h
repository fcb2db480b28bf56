#pragma once
#include <cstdint>
#include <string>

#include "platform/disk/dos.h"
#include "platform/disk/dos_date.h"
#include "platform/disk/dos_record.h"

namespace quillmark {

// The record DOS fills during a directory search (see platform/disk/dos_record.h).
using SearchRecord = std::string;

// The failed value of a search whose directory could not be read, where a search that merely
// found nothing (more) gives 1.
constexpr int kSearchUnreadable = 3;

// The decoded form of one search record.
struct DirEntry {
  std::string name;  // 12: the 8.3 name with the dot, blank-padded
  DosStamp stamp;
  DosAttributes attributes;
  std::uint32_t size = 0;  // unsigned, as DOS counts it
  friend bool operator==(const DirEntry&, const DirEntry&) = default;
};

// Starts a search for `pattern` (a DOS path with wildcards, "A:\*.*"): record becomes 43
// blanks and is filled with the first match while the transfer area points at it; the
// transfer area the rest of the program uses is restored afterwards. Returns failed: 0 on
// success, 1 when DOS reports no match, kSearchUnreadable when DOS reports that the
// directory could not be read (a damaged disk, a path it cannot search).
int FindFirst(Dos& dos, const std::string& pattern, SearchRecord& record, int searchAttributes);

// Continues the search whose state `record` holds. Returns 0 on success, 1 when there are no
// more entries, 2 when record is not 43 bytes long (DOS is then not asked and the transfer
// area is left alone), kSearchUnreadable when the directory can no longer be read.
int FindNext(Dos& dos, const std::string& pattern, SearchRecord& record, int searchAttributes);

// Decodes a search record: the attribute byte, the time and date words, the size and the
// blank-padded name.
DirEntry ParseSearchRecord(const SearchRecord& record);

}  // namespace quillmark
