/*
 * Answers questions about the recorded disks with SQL over an already open library. FindDisks
 * turns what a user typed into disk ids, the key that NewestRead and ForgetDisk take. ListDisks
 * and Search share one join that keeps a disk's newest read, so older reads add no hits.
 * NewestRead rebuilds a whole catalogue, converting its text to CP437, while ListDisks and Search
 * hand text on as stored. ForgetDisk alone writes, inside a transaction.
 */
#include "library/library_queries.h"

#include <cstdio>
#include <cstdlib>

#include "library/library_text.h"
#include "platform/text/cp437.h"

namespace quillmark {
namespace {

// The column holds a 64-bit integer, narrowed here to the 32 bits of a serial; NULL stays apart
// from a serial of 0.
std::optional<std::uint32_t> SerialOf(const Statement& statement, int column) {
  std::optional<std::int64_t> value = statement.OptionalInteger(column);
  if (!value) return std::nullopt;
  return static_cast<std::uint32_t>(*value);
}

// "1234-ABCD" or "1234abcd" as a number; nothing for any other text.
std::optional<std::uint32_t> ParseSerial(std::string text) {
  // The dash counts only as the fifth of nine characters: "1234-ABCD" becomes "1234ABCD", then
  // 0x1234ABCD.
  if (text.size() == 9 && text[4] == '-') text.erase(4, 1);
  if (text.size() != 8) return std::nullopt;
  for (char c : text) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
  }
  // Eight checked hex digits fit 32 bits, so strtoul can neither overflow nor stop early.
  return static_cast<std::uint32_t>(std::strtoul(text.c_str(), nullptr, 16));
}

std::optional<std::int64_t> ParseId(const std::string& text) {
  // Eighteen digits always fit a signed 64-bit integer, so stoll below cannot throw; longer text
  // is no id.
  if (text.empty() || text.size() > 18) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  return std::stoll(text);
}

// A DOS wildcard as a GLOB over names without their padding; a name without an extension is
// matched with its dot, so that *.* finds it as DOS does. GLOB's own [ is taken literally.
std::string WildcardGlob(const std::string& pattern) {
  std::string glob;
  for (char c : UpperCase(pattern)) {
    if (c == '[') {
      // A set holding just the bracket matches the bracket itself: "a[1.*" becomes "A[[]1.*".
      glob += "[[]";
    } else {
      glob += c;
    }
  }
  return glob;
}

// Words as an FTS5 query: each one a quoted string (its quotes doubled), matched as a prefix.
std::string WordsQuery(const std::string& pattern) {
  std::string query;
  std::string word;
  auto flush = [&] {
    if (word.empty()) return;
    std::string quoted;
    // Quoting keeps words such as OR or NEAR from acting as FTS5 operators. Strings side by side
    // must all match, so the text read me becomes "read"* "me"*.
    for (char c : word) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    query += (query.empty() ? "\"" : " \"") + quoted + "\"*";
    word.clear();
  };
  for (char c : pattern) {
    if (c == ' ' || c == '\t') {
      flush();
    } else {
      word += c;
    }
  }
  // The last word has no blank after it to end it. Text of blanks alone leaves the query empty,
  // which Search checks for.
  flush();
  return query;
}

// Joins each read r to its disk d where r is the disk's newest read.
constexpr char kNewestOfDisk[] =
    " JOIN disk d ON d.id = r.disk_id AND r.id ="
    " (SELECT max(id) FROM disk_read WHERE disk_id = d.id)";

}  // namespace

std::string SerialText(std::uint32_t serial) {
  char text[10];
  // Nine characters and the terminating zero fill the buffer exactly; leading zeros are kept, so
  // 0x0012000A gives "0012-000A".
  std::snprintf(text, sizeof text, "%04X-%04X", serial >> 16, serial & 0xFFFF);
  return text;
}

// The join leaves one row per disk and drops a disk without reads. The volume comes from the
// newest read, and read ids stand for age in the ordering.
std::vector<DiskSummary> ListDisks(Database& database) {
  Statement disks = database.Prepare(
      std::string(
          "SELECT d.id, r.volume, d.serial, (SELECT count(*) FROM entry WHERE read_id = r.id),"
          " (SELECT count(*) FROM disk_read WHERE disk_id = d.id), r.read_at"
          " FROM disk_read r") +
      kNewestOfDisk + " ORDER BY r.id DESC");
  std::vector<DiskSummary> list;
  while (disks.Step()) {
    list.push_back({disks.Integer(0), disks.Text(1), SerialOf(disks, 2), disks.Integer(3),
                    disks.Integer(4), disks.Text(5)});
  }
  return list;
}

std::vector<std::int64_t> FindDisks(Database& database, const std::string& disk) {
  Statement found = database.Prepare(
      "SELECT id FROM disk d WHERE id = ?1 OR serial = ?2 OR upper(volume) = upper(?3)"
      " ORDER BY id");
  // The text is tried as id, serial and volume name in one query, so a disk that matches twice is
  // listed once. A form that does not parse is bound as NULL, which equals nothing in SQL.
  // "12345678" is tried both as that decimal id and as serial 0x12345678.
  found.Bind(1, ParseId(disk)).Bind(3, disk);
  std::optional<std::int64_t> serial;
  if (std::optional<std::uint32_t> parsed = ParseSerial(disk)) serial = *parsed;
  found.Bind(2, serial);
  std::vector<std::int64_t> ids;
  while (found.Step()) ids.push_back(found.Integer(0));
  return ids;
}

RecordedRead NewestRead(Database& database, std::int64_t diskId) {
  RecordedRead read;
  read.diskId = diskId;
  Statement facts = database.Prepare(
      "SELECT id, read_at, drive, target, serial, volume, read_date, total_bytes, free_bytes,"
      " files_read FROM disk_read WHERE disk_id = ?1 ORDER BY id DESC LIMIT 1");
  facts.Bind(1, diskId);
  // A disk id that is unknown, or has no read, ends here rather than as an empty catalogue.
  if (!facts.Step()) throw LibraryFault("no read of disk " + std::to_string(diskId));
  read.id = facts.Integer(0);
  const std::string drive = facts.Text(2);
  read.source = {facts.Text(1), drive.empty() ? 'A' : drive[0], facts.Text(3), SerialOf(facts, 4)};
  // Refers into the result, so the disk comments read at the end land in the same catalogue.
  DiskInfo& disk = read.catalogue.disk;
  disk.volume = Cp437FromLibrary(facts.Text(5));
  disk.readDate = Cp437FromLibrary(facts.Text(6));
  disk.totalBytes = static_cast<std::int32_t>(facts.Integer(7));
  disk.freeBytes = static_cast<std::int32_t>(facts.Integer(8));
  disk.filesRead = static_cast<int>(facts.Integer(9));

  // The row number picks the slot in the catalogue, so the range in the query keeps a stray number
  // in the file from reaching outside rows 1 to 254.
  Statement rows = database.Prepare(
      "SELECT row_number, name, size, date, time, attributes, comment, directory FROM entry"
      " WHERE read_id = ?1 AND row_number BETWEEN 1 AND 254 ORDER BY row_number");
  rows.Bind(1, read.id);
  while (rows.Step()) {
    const int number = static_cast<int>(rows.Integer(0));
    FileEntry& entry = read.catalogue.row(number);
    entry.name = Cp437FromLibrary(rows.Text(1));
    entry.size = static_cast<std::uint32_t>(rows.Integer(2));
    // A NULL date leaves the entry's date unset, as InsertRows stored it, distinct from a stored
    // 0.
    if (std::optional<std::int64_t> date = rows.OptionalInteger(3)) {
      entry.date = static_cast<std::uint16_t>(*date);
    }
    entry.time = static_cast<std::uint16_t>(rows.Integer(4));
    entry.attributes.bits = static_cast<std::uint8_t>(rows.Integer(5));
    entry.comment = Cp437FromLibrary(rows.Text(6));
    entry.directory = Cp437FromLibrary(rows.Text(7));
    // The count is the highest row number, not the number of rows found: with rows 1 and 3 present
    // it is 3, so row 3 stays in reach.
    read.catalogue.count = std::max(read.catalogue.count, number);
  }
  Statement lines = database.Prepare(
      "SELECT line, text FROM disk_comment WHERE read_id = ?1 AND line BETWEEN 1 AND 5");
  lines.Bind(1, read.id);
  while (lines.Step()) {
    // Lines are stored from 1 and the array starts at 0; the query's range keeps the index within
    // 0 to 4.
    disk.diskComments[lines.Integer(0) - 1] = Cp437FromLibrary(lines.Text(1));
  }
  return read;
}

std::vector<SearchHit> Search(Database& database, const std::string& pattern) {
  const bool wildcard = pattern.find_first_of("*?") != std::string::npos;
  const std::string newest = kNewestOfDisk;
  // The wildcard form compares names with their blanks removed, adding a dot where there is none:
  // "README" is tested as "README.", which *.* matches. The word form joins hits on file rows with
  // hits on disk comment lines, whose empty name tells them apart; both halves take the same ?1.
  // ORDER BY 1 groups those hits by disk id and promises no order within a disk.
  Statement hits =
      wildcard
          ? database.Prepare(
                "SELECT d.id, r.volume, e.name, e.comment, e.directory FROM entry e"
                " JOIN disk_read r ON r.id = e.read_id" +
                newest +
                " WHERE CASE WHEN instr(replace(e.name, ' ', ''), '.') = 0"
                " THEN replace(e.name, ' ', '') || '.' ELSE replace(e.name, ' ', '') END GLOB ?1"
                " ORDER BY d.id, e.row_number")
          : database.Prepare(
                "SELECT d.id, r.volume, e.name, e.comment, e.directory"
                " FROM entry_text t JOIN entry e ON e.id = t.rowid"
                " JOIN disk_read r ON r.id = e.read_id" +
                newest +
                " WHERE entry_text MATCH ?1"
                " UNION ALL SELECT d.id, r.volume, '', c.text, '' FROM comment_text t"
                " JOIN disk_comment c ON c.id = t.rowid JOIN disk_read r ON r.id = c.read_id" +
                newest + " WHERE comment_text MATCH ?1 ORDER BY 1");
  const std::string query = wildcard ? WildcardGlob(pattern) : WordsQuery(pattern);
  // Blank text has no words to look for and finds nothing; a wildcard pattern is never empty here.
  if (query.empty()) return {};
  hits.Bind(1, query);
  std::vector<SearchHit> found;
  while (hits.Step()) {
    found.push_back({hits.Integer(0), hits.Text(1), hits.Text(2), hits.Text(3), hits.Text(4)});
  }
  return found;
}

// The statement names just the disk's row and leaves its reads to the schema. SQLite acts on
// foreign keys only while the connection has foreign_keys on, which OpenDatabase sets for writing.
// An unknown id deletes nothing and still commits.
void ForgetDisk(Database& database, std::int64_t diskId) {
  Transaction step(database, Durability::Synced);
  database.Prepare("DELETE FROM disk WHERE id = ?1").Bind(1, diskId).Run();
  step.Commit();
}

}  // namespace quillmark
