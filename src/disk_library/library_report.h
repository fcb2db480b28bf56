#pragma once
#include <optional>
#include <string>
#include <vector>

#include "disk_library/library_queries.h"

namespace quillmark {

// The texts quillmark-library prints. What goes to a terminal shows each CP437 byte as its
// glyph, control bytes included, so that a hostile name cannot move the cursor; an export
// keeps every byte of the library's text.

// One line a disk: id, volume, serial, entries, reads, last read, UUID, then "partial" after
// a partial one or "unread" after one never read, then "accession TEXT" where it has one.
std::string ListText(const std::vector<DiskSummary>& disks);
// A read of a disk: where it came from, whether it is partial (or a newer read was), its size
// and how often the disk's labels were printed, its rows (by path: DIR\NAME, or NAME in the
// root) with their comments, its disk comments; a comment typed on another read says which.
std::string ShowText(const RecordedRead& read, const PrintCount& prints);
// One line a hit: the disk's id and volume, two blanks, then the file's path (DIR\NAME, or
// NAME in the root) and its comment, the disk comment line, or the accession number, and
// last "(from PATH)": where the disk was last read from.
std::string SearchText(const std::vector<SearchHit>& hits);
// Every entry a read listed at every level, by its DOS path, with its size, date, time,
// attributes and its path in long names.
std::string FullListingText(const RecordedRead& read);
// The image checksums recorded, one line an algorithm: "Image sha256: 9f86...".
std::string FixityText(const StoredFixity& fixity);
// Each file found on more than one disk: a line with its SHA-256 and size, then one line a
// place: the disk's id and volume, the file's path, and where the disk was read from.
std::string DuplicatesText(const std::vector<DuplicatePlace>& places);
// A disk's reads, one line each with what changed since the one before it:
// "Read 2026-12-21T09:00:00Z complete: 1 added (GAMES\SLOT1.SAV), 0 removed, 1 changed (A.TXT)".
std::string HistoryText(const std::vector<ReadChanges>& history);
// One line an event: when, the disk, what, how it ended, the program, the detail.
std::string EventsText(const std::vector<LoggedEvent>& events);

// The fields of one catalogue row as an export writes them: the directory, the name without
// its padding, the size, the date (YYYY-MM-DD, empty for none), the time (HH:MM:SS), the
// attribute letters and the comment, the texts as the library holds them (UTF-8).
struct ExportRow {
  std::string directory, name, size, date, time, attributes, comment;
};
ExportRow RowFields(const FileEntry& entry);

// One CSV record of the fields, each quoted where RFC 4180 needs it, ended by CR LF.
std::string CsvLine(const std::vector<std::string>& fields);
// A JSON string of UTF-8 text, its quotes, backslashes and control bytes escaped.
std::string JsonString(const std::string& text);

// A read's date as ISO 8601, "2026-12-21"; empty for a read without one (a failed read).
std::string IsoReadDate(const std::optional<CalendarDate>& date);

// RFC 4180 CSV, a header row (CsvHeader) then the records of each read (CsvRecords): one a
// file at every level where the read listed them, each with its catalogue row and comment
// where it has one (row empty for a file the label does not hold), else one a catalogue row;
// comment_from is the time of the read its comment was typed on, empty for the read itself.
// Each record carries the disk's UUID, accession number, ISO read date, its image's
// checksums and its five disk comment lines.
std::string CsvHeader();
std::string CsvRecords(const RecordedRead& read);
std::string ExportCsv(const std::vector<RecordedRead>& reads);
// JSON: {"disks": [{"id", "uuid", "accession" (or null), "volume", "serial" (text or null),
// "readAt", "drive", "target", "complete", "failure" (or null), "readDate" (YYYY-MM-DD),
// "totalBytes", "freeBytes", "imageFixity" ({algorithm: digest}), "diskComments" (5 texts),
// "diskCommentsFrom" (5, each a read's time or null), "entries": [{"row", "directory",
// "name", "size", "date" (YYYY-MM-DD or null), "time" (HH:MM:SS), "attributes" (RHSVDA
// letters), "comment", "commentFrom" (a read's time or null)}], "files": [{"directory",
// "name", "longPath", "size", "date", "time", "attributes", "sha256" (or null)}] (every
// level, where the read listed it)}]}, written a disk at a time: JsonOpening, JsonRecord of
// each (the first said), JsonClosing.
std::string JsonOpening();
std::string JsonRecord(const RecordedRead& read, bool first);
std::string JsonClosing();
std::string ExportJson(const std::vector<RecordedRead>& reads);

}  // namespace quillmark
