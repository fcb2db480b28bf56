/*
 * Wraps DOS's directory search and decodes the raw records it leaves. FindFirst sizes the record
 * and starts the search; FindNext must be given that same record, since DOS's search state lies in
 * it. ParseSearchRecord only reads, so it can run between the two.
 */
#include "dos/search_record.h"

#include <cstdio>

namespace quillmark {
namespace {

constexpr char kLetters[] = "RHSVDA";

unsigned Word(const SearchRecord& record, std::size_t at) {
  // The low byte comes first; the unsigned casts keep a byte of 0x80 or more from sign-extending
  // into the high bits.
  return static_cast<std::uint8_t>(record[at]) | (static_cast<std::uint8_t>(record[at + 1]) << 8);
}

// Runs one DOS search call with `record` as the transfer area, then puts the caller's area
// back, so that the program's own file input and output never see the change.
template <typename Call>
bool WithTransferArea(Dos& dos, SearchRecord& record, Call call) {
  std::string* const saved = dos.TransferArea();
  dos.SetTransferArea(&record);
  const bool found = call();
  dos.SetTransferArea(saved);
  return found;
}

}  // namespace

std::string AttributeLetters(int attributes) {
  std::string letters(6, '_');
  for (int bit = 0; bit < 6; ++bit) {
    if (attributes & (1 << bit)) letters[bit] = kLetters[bit];
  }
  return letters;
}

int FindFirst(Dos& dos, const std::string& pattern, SearchRecord& record, int searchAttributes) {
  record.assign(Dos::kSearchRecordSize, ' ');
  const std::string asciiz = pattern + '\0';
  return WithTransferArea(dos, record, [&] { return dos.FindFirstFile(asciiz, searchAttributes); })
             ? 0
             : 1;
}

int FindNext(Dos& dos, const std::string& /*pattern*/, SearchRecord& record,
             int /*searchAttributes*/) {
  if (record.size() != Dos::kSearchRecordSize) return 2;
  return WithTransferArea(dos, record, [&] { return dos.FindNextFile(); }) ? 0 : 1;
}

DirEntry ParseSearchRecord(const SearchRecord& record) {
  DirEntry entry;
  entry.attribute = static_cast<std::uint8_t>(record[21]);

  const unsigned t = Word(record, 22);
  // Seconds are stored halved: the word 0x68A4 holds hour 13, minute 5 and 4 for the seconds,
  // which gives " 1:05:08pm".
  const unsigned seconds = 2 * (t & 31), minutes = (t / 32) & 63;
  unsigned hours = (t / 2048) & 31;
  const char* suffix = "am";
  if (hours > 11) {
    hours -= 12;
    suffix = "pm";
  }
  // Midnight (0) and noon (12, reduced to 0 above) both show as 12.
  if (hours == 0) hours = 12;
  char text[32];
  std::snprintf(text, sizeof text, "%2u:%02u:%02u%s", hours, minutes, seconds, suffix);
  entry.time = text;

  const unsigned d = Word(record, 24);
  // The word 0x1825 holds year 12, month 1 and day 5: " 1-05-1992".
  std::snprintf(text, sizeof text, "%2u-%02u-%04u", (d / 32) & 15, d & 31, 1980 + d / 512);
  entry.date = text;

  entry.size = static_cast<std::int32_t>(Word(record, 26) | (Word(record, 28) << 16));

  // Searching from 30 skips zero bytes in the earlier fields; without a NUL the name runs to the
  // record's end.
  const std::size_t end = record.find('\0', 30);
  entry.name = record.substr(30, (end == std::string::npos ? record.size() : end) - 30);
  entry.name.resize(12, ' ');
  return entry;
}

}  // namespace quillmark
