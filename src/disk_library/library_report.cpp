/*
 * Turns what the library holds about disks, reads, searches and prints into text, by two routes.
 * Terminal listings pass names and comments through Shown or Cp437ToUtf8 and host paths through
 * HostShown, and where they align columns they count CP437 bytes, one a glyph. Exports take a
 * row's fields from RowFields and leave quoting to CsvLine or JsonString. ExportCsv and ExportJson
 * join pieces that are also offered singly, so a caller can write one disk at a time: header or
 * opening first, then the records, then for JSON the closing.
 */
#include "disk_library/library_report.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "disk_library/library_text.h"
#include "platform/text/blanks.h"
#include "platform/text/cp437.h"
#include "records/entry_texts.h"

namespace quillmark {
namespace {

// Library text as a terminal may safely show it. Most is printable ASCII, which shows as it
// is: a search with many hits spent a third of its time turning it into CP437 and back.
std::string Shown(const std::string& utf8) {
  // Where char is signed, the bytes of a multi-byte UTF-8 character are negative and fail the
  // first test; where it is unsigned they fail the second. Either way a single accented letter
  // sends the whole text through the conversion.
  const bool printable =
      std::all_of(utf8.begin(), utf8.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
  if (printable) return utf8;
  return Cp437ToUtf8(Cp437FromLibrary(utf8));
}

// A host path (UTF-8 as the host spells it) with its control bytes shown as "?".
std::string HostShown(std::string path) {
  for (char& c : path) {
    // The cast matters where char is signed: without it the bytes of a UTF-8 letter would be
    // negative, count as below 0x20 and be replaced too.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return path;
}

// Formats into 64 bytes, and snprintf cuts a longer result at 63 characters, so this suits numbers
// and short columns rather than free text. The arguments reach a C variadic call, so each must
// have the type its format letter expects; ListText casts its counts to long long for that reason.
std::string Printf(const char* format, auto... values) {
  char text[64];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

std::string SerialColumn(const std::optional<std::uint32_t>& serial) {
  return serial ? SerialText(*serial) : "-";
}

// Unpacks a DOS date: the top seven bits are years since 1980, the next four the month, the low
// five the day. 0x5D95 gives 46, 12 and 21, hence 2026-12-21.
std::string IsoDate(std::uint16_t date) {
  return Printf("%04d-%02d-%02d", 1980 + (date >> 9), (date >> 5) & 15, date & 31);
}

// Unpacks a DOS time: five bits of hours, six of minutes, and five that count seconds in steps of
// two. 0x68B5 gives 13, 5 and 21, hence 13:05:42.
std::string IsoTime(std::uint16_t time) {
  return Printf("%02d:%02d:%02d", time >> 11, (time >> 5) & 63, (time & 31) * 2);
}

// Where a file is on its disk: DIR\NAME, or NAME in the root.
std::string PathOf(const std::string& directory, const std::string& name) {
  // The name is stored padded with blanks, which are cut here; callers that need a column pad the
  // whole path again.
  return (directory.empty() ? "" : directory + "\\") + WithoutTrailingBlanks(name);
}

// A read's time as JSON, null for none.
std::string JsonFrom(const std::string& readAt) {
  return readAt.empty() ? "null" : JsonString(readAt);
}

// Where a comment came from, as show says it after the comment.
std::string FromText(const std::string& readAt) {
  return readAt.empty() ? "" : "  (typed on the read of " + readAt + ")";
}

// Rows count from 1, so row 1 reads element 0. A row past the end of commentFrom counts as typed
// on this read and gives the empty string, which is static because a reference to it is returned.
const std::string& CommentFrom(const RecordedRead& read, int row) {
  static const std::string kOwn;
  return row <= static_cast<int>(read.commentFrom.size()) ? read.commentFrom[row - 1] : kOwn;
}

// How often a disk's labels were printed: "Printed: 2 times, last on 2026-12-21T01:40:00Z".
std::string PrintedText(const PrintCount& prints) {
  if (prints.printed == 0) return "Printed: never";
  return "Printed: " + std::to_string(prints.printed) + (prints.printed == 1 ? " time" : " times") +
         ", last on " + prints.last;
}

// The size goes in without quotes and so becomes a JSON number. A missing date becomes null, while
// the time is written as a string in either case.
std::string JsonEntry(const RecordedRead& read, int row) {
  const ExportRow f = RowFields(read.catalogue.row(row));
  return "{\"row\": " + std::to_string(row) + ", \"directory\": " + JsonString(f.directory) +
         ", \"name\": " + JsonString(f.name) + ", \"size\": " + f.size +
         ", \"date\": " + (f.date.empty() ? "null" : JsonString(f.date)) +
         ", \"time\": " + JsonString(f.time) + ", \"attributes\": " + JsonString(f.attributes) +
         ", \"comment\": " + JsonString(f.comment) +
         ", \"commentFrom\": " + JsonFrom(CommentFrom(read, row)) + "}";
}

// A checksum of the read's image, empty where there is none.
std::string ImageDigest(const RecordedRead& read, const std::string& algorithm) {
  for (const auto& [name, digest] : read.imageFixity) {
    if (name == algorithm) return digest;
  }
  // Empty text rather than an error: CsvRecords gives each checksum a fixed column, which must
  // stay in place for an image without one.
  return {};
}

std::string JsonFixity(const RecordedRead& read) {
  std::string json = "{";
  for (const auto& [algorithm, digest] : read.imageFixity) {
    // A length of 1 means that json still holds just the opening brace, so the first pair gets no
    // comma before it.
    json += (json.size() == 1 ? "" : ", ") + JsonString(algorithm) + ": " + JsonString(digest);
  }
  return json + "}";
}

// The short-name fields come from RowFields as they do for a catalogue row, but the row's comment
// is left out here; it belongs to the entries array. An empty sha256 is written as null.
std::string JsonListed(const ListedEntry& listed) {
  const ExportRow f = RowFields(listed.row);
  return "{\"directory\": " + JsonString(f.directory) + ", \"name\": " + JsonString(f.name) +
         ", \"longPath\": " + JsonString(listed.longPath) + ", \"size\": " + f.size +
         ", \"date\": " + (f.date.empty() ? "null" : JsonString(f.date)) +
         ", \"time\": " + JsonString(f.time) + ", \"attributes\": " + JsonString(f.attributes) +
         ", \"sha256\": " + (listed.sha256.empty() ? "null" : JsonString(listed.sha256)) + "}";
}

// Builds one disk's object in a fixed order of keys. An absent accession, serial or failure
// becomes null, but an absent read date becomes an empty string, because IsoReadDate's result goes
// straight to JsonString. The entries and files arrays are written even when they are empty.
std::string JsonDisk(const RecordedRead& read) {
  const DiskInfo& disk = read.catalogue.disk;
  std::string json =
      "{\"id\": " + std::to_string(read.diskId) + ", \"uuid\": " + JsonString(read.uuid) +
      ", \"accession\": " + (read.accession.empty() ? "null" : JsonString(read.accession)) +
      ", \"volume\": " + JsonString(LibraryText(disk.volume)) + ", \"serial\": " +
      (read.source.serial ? JsonString(SerialText(*read.source.serial)) : "null") +
      ", \"readAt\": " + JsonString(read.source.readAt) +
      ", \"drive\": " + JsonString(std::string(1, read.source.drive)) +
      ", \"target\": " + JsonString(read.source.target) +
      ", \"complete\": " + (read.catalogue.complete ? "true" : "false") +
      ", \"failure\": " + (read.failure.empty() ? "null" : JsonString(read.failure)) +
      ", \"readDate\": " + JsonString(IsoReadDate(disk.readDate)) +
      ", \"totalBytes\": " + std::to_string(disk.totalBytes) +
      ", \"freeBytes\": " + std::to_string(disk.freeBytes) +
      ", \"imageFixity\": " + JsonFixity(read) + ", \"diskComments\": [";
  for (std::size_t line = 0; line < disk.diskComments.size(); ++line) {
    json += (line == 0 ? "" : ", ") + JsonString(LibraryText(disk.diskComments[line]));
  }
  json += "], \"diskCommentsFrom\": [";
  // This array runs parallel to diskComments: the element at an index tells which read the comment
  // at the same index was typed on, with null for this read.
  for (std::size_t line = 0; line < read.diskCommentFrom.size(); ++line) {
    json += (line == 0 ? "" : ", ") + JsonFrom(read.diskCommentFrom[line]);
  }
  json += "], \"entries\": [";
  // Catalogue rows count from 1, so the first one, which takes no comma, is row 1; the loops over
  // vectors test for index 0.
  for (int row = 1; row <= read.catalogue.count; ++row) {
    json += (row == 1 ? "\n    " : ",\n    ") + JsonEntry(read, row);
  }
  json += "], \"files\": [";
  for (std::size_t i = 0; i < read.listing.size(); ++i) {
    json += (i == 0 ? "\n    " : ",\n    ") + JsonListed(read.listing[i]);
  }
  return json + "]}";
}

// Quotes a field when it holds a quote, a comma or a control byte, line breaks among them, and
// doubles the quotes inside it: A "B" becomes "A ""B""". Other text, UTF-8 letters included, goes
// out as it is.
std::string CsvField(const std::string& text) {
  bool plain = true;
  for (char c : text) {
    if (c == '"' || c == ',' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) plain = false;
  }
  if (plain) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace

// The one place where a stored row becomes export text, shared by the CSV and JSON writers so that
// they agree on trimming and formats. A row without a date gives an empty date field, which JSON
// then turns into null.
ExportRow RowFields(const FileEntry& entry) {
  return {LibraryText(entry.directory), LibraryText(WithoutTrailingBlanks(entry.name)),
          std::to_string(entry.size),   entry.date ? IsoDate(*entry.date) : "",
          IsoTime(entry.time),          AttributeLetters(entry.attributes),
          LibraryText(entry.comment)};
}

// A comma is added once the line holds something, so the first field must not be empty. The header
// starts with "disk" and a record with the disk's id, which keeps to that.
std::string CsvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (const std::string& field : fields) line += (line.empty() ? "" : ",") + CsvField(field);
  return line + "\r\n";
}

std::string JsonString(const std::string& text) {
  std::string json = "\"";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      json += Printf("\\u%04x", byte);
    } else {
      json += c;
    }
  }
  return json + "\"";
}

std::string ListText(const std::vector<DiskSummary>& disks) {
  std::string text = "   ID  VOLUME        SERIAL     ENTRIES  READS  LAST READ             UUID\n";
  for (const DiskSummary& disk : disks) {
    // Measured in CP437, where a glyph is one byte; the UTF-8 text can take several bytes for one
    // glyph and would throw the columns out.
    const std::size_t width = Cp437FromLibrary(disk.volume).size();
    // The volume fills 14 columns: 5 glyphs get 9 blanks after them. From 13 glyphs on a single
    // blank follows, so the serial stays apart from a long volume. An unread disk is marked as
    // such before its complete flag is looked at, so it is not called partial as well.
    text += Printf("%5lld  ", static_cast<long long>(disk.id)) + Shown(disk.volume) +
            std::string(width < 13 ? 14 - width : 1, ' ') +
            Printf("%-9s  %7lld  %5lld  ", SerialColumn(disk.serial).c_str(),
                   static_cast<long long>(disk.entries), static_cast<long long>(disk.reads)) +
            disk.lastRead + "  " + disk.uuid +
            (disk.unread     ? "  unread"
             : disk.complete ? ""
                             : "  partial") +
            (disk.accession.empty() ? "" : "  accession " + Shown(disk.accession)) + "\n";
  }
  return text;
}

// Writes the heading lines, then the rows, then the disk comments. The rows are gone through
// twice, because the width of the path column has to be known before the first row is written.
std::string ShowText(const RecordedRead& read, const PrintCount& prints) {
  const DiskInfo& disk = read.catalogue.disk;
  std::string text = "Disk " + std::to_string(read.diskId) + ": " + Cp437ToUtf8(disk.volume) +
                     "\nUUID: " + read.uuid + "\n";
  if (!read.accession.empty()) text += "Accession: " + Shown(read.accession) + "\n";
  text += "Serial: " + SerialColumn(read.source.serial) + "\nRead: " + read.source.readAt +
          " from drive " + std::string(1, read.source.drive) + " (" +
          HostShown(read.source.target) + ")\n";
  // A failed read ends here with its reason; no size, row or comment lines follow.
  if (!read.failure.empty()) return text + "Unread: " + HostShown(read.failure) + "\n";
  if (!read.catalogue.complete) text += "Partial: some directories could not be read\n";
  if (read.newerPartial) {
    text += "Newer partial read: " + *read.newerPartial +
            ", not shown (some directories could not be read)\n";
  }
  text += "Files: " + std::to_string(disk.filesRead) + "  Free: " + std::to_string(disk.freeBytes) +
          "  Total: " + std::to_string(disk.totalBytes) + "  " + PrintedText(prints) + "\n";
  // The rows of a sub-directory show its path in the name's column, as wide as the longest.
  std::size_t width = 12;
  for (int row = 1; row <= read.catalogue.count; ++row) {
    const FileEntry& entry = read.catalogue.row(row);
    // The width is taken from the CP437 path, and the padding below is added before Cp437ToUtf8,
    // so both count one byte a glyph.
    width = std::max(width, PathOf(entry.directory, entry.name).size());
  }
  for (int row = 1; row <= read.catalogue.count; ++row) {
    const FileEntry& entry = read.catalogue.row(row);
    std::string path = PathOf(entry.directory, entry.name);
    path.resize(width, ' ');
    text += Cp437ToUtf8(path) + " " + SizeColumn(entry) + " " + DateColumn(entry) + " " +
            TimeColumn(entry) + " " + AttributeLetters(entry.attributes);
    if (!entry.comment.empty()) {
      text += "  " + Cp437ToUtf8(entry.comment) + FromText(CommentFrom(read, row));
    }
    text += "\n";
  }
  for (std::size_t line = 0; line < disk.diskComments.size(); ++line) {
    if (disk.diskComments[line].empty()) continue;
    text += "Comment " + std::to_string(line + 1) + ": " + Cp437ToUtf8(disk.diskComments[line]) +
            FromText(read.diskCommentFrom[line]) + "\n";
  }
  return text;
}

std::string SearchText(const std::vector<SearchHit>& hits) {
  std::string text;
  // A disk's hits come together: its volume and path are made fit to show once.
  std::string disk;
  std::string from;
  for (std::size_t i = 0; i < hits.size(); ++i) {
    const SearchHit& hit = hits[i];
    // Compares with the hit before, so the two cached texts are rebuilt whenever the disk changes.
    // Hits that were not grouped by disk would still print correctly, just with more work.
    if (i == 0 || hits[i - 1].diskId != hit.diskId) {
      disk = std::to_string(hit.diskId) + " " + Shown(hit.volume) + "  ";
      // This text carries the line's end, so it has to be appended last, after the part that
      // depends on the kind of hit.
      from = "  (from " + HostShown(hit.target) + ")\n";
    }
    text += disk;
    switch (hit.kind) {
      case HitKind::File:
        text += Shown(PathOf(hit.directory, hit.name));
        if (!hit.text.empty()) text += "  " + Shown(hit.text);
        break;
      case HitKind::DiskComment:
        text += "disk comment: " + Shown(hit.text);
        break;
      case HitKind::Accession:
        text += "accession: " + Shown(hit.text);
        break;
    }
    text += from;
  }
  return text;
}

std::string FullListingText(const RecordedRead& read) {
  std::string text = "Every level (" + std::to_string(read.listing.size()) + " entries):\n";
  for (const ListedEntry& listed : read.listing) {
    const FileEntry& entry = listed.row;
    std::string path = PathOf(entry.directory, entry.name);
    // resize also shortens, so the target is never below the path's own length: a short path is
    // padded to 24 and a longer one is kept whole.
    path.resize(std::max<std::size_t>(path.size(), 24), ' ');
    text += Cp437ToUtf8(path) + " " + SizeColumn(entry) + " " + DateColumn(entry) + " " +
            TimeColumn(entry) + " " + AttributeLetters(entry.attributes) + "  " +
            HostShown(listed.longPath) + "\n";
  }
  return text;
}

std::string FixityText(const StoredFixity& fixity) {
  std::string text;
  for (const auto& [algorithm, digest] : fixity.digests) {
    text += "Image " + algorithm + ": " + digest + "\n";
  }
  return text;
}

std::string DuplicatesText(const std::vector<DuplicatePlace>& places) {
  std::string text;
  for (std::size_t i = 0; i < places.size(); ++i) {
    const DuplicatePlace& place = places[i];
    // A new heading starts where the SHA-256 differs from the place before, so places with the
    // same digest must stand next to each other. A blank line parts the groups, and the size comes
    // from the first place of each.
    if (i == 0 || places[i - 1].sha256 != place.sha256) {
      text += (i == 0 ? "" : "\n") + place.sha256 + "  " + std::to_string(place.size) + " bytes\n";
    }
    text += "  " + std::to_string(place.diskId) + " " + Shown(place.volume) + "  " +
            Shown(PathOf(Cp437FromLibrary(place.directory), Cp437FromLibrary(place.name))) +
            "  (from " + HostShown(place.target) + ")\n";
  }
  return text;
}

std::string HistoryText(const std::vector<ReadChanges>& history) {
  // Gives the count, the word and the paths in brackets, as in "2 added (A.TXT, B.TXT)". With no
  // paths the loop does not run, which leaves "0 added" without brackets.
  const auto files = [](const char* what, const std::vector<std::string>& paths) {
    std::string text = std::to_string(paths.size()) + " " + what;
    for (std::size_t i = 0; i < paths.size(); ++i) {
      text += (i == 0 ? " (" : ", ") + Shown(paths[i]) + (i + 1 == paths.size() ? ")" : "");
    }
    return text;
  };
  std::string text = "Reads:\n";
  for (std::size_t i = 0; i < history.size(); ++i) {
    const ReadChanges& read = history[i];
    text += "  " + read.readAt + " " + read.outcome;
    // The first read has none before it to compare with, and a failed one has no files to compare,
    // so both show just their time and outcome.
    if (i > 0 && read.outcome != "failed") {
      text += ": " + files("added", read.added) + ", " + files("removed", read.removed) + ", " +
              files("changed", read.changed);
    }
    text += "\n";
  }
  return text;
}

std::string EventsText(const std::vector<LoggedEvent>& events) {
  std::string text;
  for (const LoggedEvent& event : events) {
    text += event.at + "  " +
            (event.diskId ? "disk " + std::to_string(*event.diskId) : std::string("-")) + "  " +
            event.type + "  " + event.outcome + "  " + event.program +
            (event.detail.empty() ? "" : "  " + Shown(event.detail)) + "\n";
  }
  return text;
}

std::string IsoReadDate(const std::optional<CalendarDate>& date) {
  // A read without a date gives an empty string, which leaves its CSV column empty and becomes ""
  // in JSON.
  if (!date) return {};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date->year, date->month, date->day);
  return text;
}

// The order here must match the one in which CsvRecords puts a record together: 6 disk fields, 9
// for the row, 4 for the read, the long path and SHA-256, 3 image checksums and 5 disk comments,
// 29 in all. A column added in one place has to be added in the other.
std::string CsvHeader() {
  return CsvLine({"disk",
                  "volume",
                  "serial",
                  "read_at",
                  "drive",
                  "target",
                  "row",
                  "directory",
                  "name",
                  "size",
                  "date",
                  "time",
                  "attributes",
                  "comment",
                  "comment_from",
                  "uuid",
                  "accession",
                  "read_date",
                  "complete",
                  "long_path",
                  "sha256",
                  "image_md5",
                  "image_sha1",
                  "image_sha256",
                  "disk_comment_1",
                  "disk_comment_2",
                  "disk_comment_3",
                  "disk_comment_4",
                  "disk_comment_5"});
}

std::string CsvRecords(const RecordedRead& read) {
  const DiskInfo& disk = read.catalogue.disk;
  // The fields that are the same for all of a read's records are made once, in three groups,
  // because the row's own fields fall between them.
  const std::vector<std::string> diskFields = {
      std::to_string(read.diskId),
      LibraryText(disk.volume),
      read.source.serial ? SerialText(*read.source.serial) : "",
      read.source.readAt,
      std::string(1, read.source.drive),
      read.source.target};
  std::vector<std::string> readFields = {read.uuid, read.accession, IsoReadDate(disk.readDate),
                                         read.catalogue.complete ? "true" : "false"};
  std::vector<std::string> lastFields = {ImageDigest(read, "md5"), ImageDigest(read, "sha1"),
                                         ImageDigest(read, "sha256")};
  for (const std::string& line : disk.diskComments) lastFields.push_back(LibraryText(line));
  auto record = [&](const std::string& row, const ExportRow& f, const std::string& from,
                    const std::string& longPath, const std::string& sha256) {
    std::vector<std::string> fields = diskFields;
    for (const std::string& field :
         {row, f.directory, f.name, f.size, f.date, f.time, f.attributes, f.comment, from}) {
      fields.push_back(field);
    }
    fields.insert(fields.end(), readFields.begin(), readFields.end());
    fields.push_back(longPath);
    fields.push_back(sha256);
    fields.insert(fields.end(), lastFields.begin(), lastFields.end());
    return CsvLine(fields);
  };
  std::string csv;
  // Without a listing the catalogue rows are the records, and the long path and SHA-256 columns
  // stay empty.
  if (read.listing.empty()) {
    for (int row = 1; row <= read.catalogue.count; ++row) {
      csv += record(std::to_string(row), RowFields(read.catalogue.row(row)), CommentFrom(read, row),
                    "", "");
    }
    return csv;
  }
  // Every file at every level, each with its catalogue row and comment where it has one.
  for (const ListedEntry& listed : read.listing) {
    int row = 0;
    // Looks for the catalogue row with the same directory and the same name apart from padding,
    // and stops at the first match. Rows count from 1, so 0 is free to mean that none was found.
    for (int n = 1; n <= read.catalogue.count && row == 0; ++n) {
      const FileEntry& entry = read.catalogue.row(n);
      if (entry.directory == listed.row.directory &&
          WithoutTrailingBlanks(entry.name) == WithoutTrailingBlanks(listed.row.name)) {
        row = n;
      }
    }
    // A matched file takes its fields from the catalogue row, which brings the comment typed
    // there; otherwise the listed entry supplies them and the row number stays empty.
    ExportRow f = RowFields(row == 0 ? listed.row : read.catalogue.row(row));
    csv += record(row == 0 ? "" : std::to_string(row), f, row == 0 ? "" : CommentFrom(read, row),
                  listed.longPath, listed.sha256);
  }
  return csv;
}

std::string JsonOpening() {
  return "{\"disks\": [";
}

// The comma goes before a record rather than after it, so a caller need not know which disk is the
// last. Passing first as true more than once would leave out a comma and break the array.
std::string JsonRecord(const RecordedRead& read, bool first) {
  return (first ? "\n  " : ",\n  ") + JsonDisk(read);
}

std::string JsonClosing() {
  return "\n]}\n";
}

std::string ExportCsv(const std::vector<RecordedRead>& reads) {
  std::string csv = CsvHeader();
  for (const RecordedRead& read : reads) csv += CsvRecords(read);
  return csv;
}

std::string ExportJson(const std::vector<RecordedRead>& reads) {
  std::string json = JsonOpening();
  // With no reads the opening and closing still join into a valid object with an empty disks
  // array.
  for (std::size_t i = 0; i < reads.size(); ++i) json += JsonRecord(reads[i], i == 0);
  return json + JsonClosing();
}

}  // namespace quillmark
