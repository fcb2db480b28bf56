#pragma once
#include <cstdint>
#include <string>

#include "platform/disk/dos.h"

namespace quillmark {

// The 43-byte record DOS fills during a directory search: 21 bytes of DOS's own search
// state, then the entry's attribute byte, time word, date word, size and NUL-ended name.
using SearchRecord = std::string;

// Attribute bits, in the fixed order of their letters.
enum AttributeBit : int {
  ReadOnly = 1,
  Hidden = 2,
  System = 4,
  VolumeLabel = 8,
  Directory = 16,
  Archive = 32,
};

// The decoded form of one search record.
struct DirEntry {
  std::string name;  // 12: the 8.3 name with the dot, blank-padded
  std::string date;  // 10: " 1-05-1992"
  std::string time;  // 10: " 1:05:08pm"
  int attribute = 0;
  std::int32_t size = 0;
  friend bool operator==(const DirEntry&, const DirEntry&) = default;
};

// The six-letter form of an attribute byte: R H S V D A, "_" for each clear bit.
std::string AttributeLetters(int attributes);

// Starts a search for `pattern` (a DOS path with wildcards, "A:\*.*"): record becomes 43
// blanks and is filled with the first match while the transfer area points at it; the
// transfer area the rest of the program uses is restored afterwards. Returns failed: 0 on
// success, 1 when DOS reports no match or a path it cannot search.
int FindFirst(Dos& dos, const std::string& pattern, SearchRecord& record, int searchAttributes);

// Continues the search whose state `record` holds. Returns 0 on success, 1 when there are no
// more entries, 2 when record is not 43 bytes long (DOS is then not asked and the transfer
// area is left alone).
int FindNext(Dos& dos, const std::string& pattern, SearchRecord& record, int searchAttributes);

// Decodes a search record: the 12-hour time with am/pm, the date with the year 1980 plus the
// date word's top seven bits, the signed size and the blank-padded name.
DirEntry ParseSearchRecord(const SearchRecord& record);

}  // namespace quillmark
