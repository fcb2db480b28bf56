#include "disk_library/library_queries.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <tuple>
#include <utility>

#include "disk_library/library_text.h"
#include "platform/text/cp437.h"
#include "records/entry_texts.h"

namespace quillmark {
namespace {

std::optional<std::uint32_t> SerialOf(const Statement& statement, int column) {
  std::optional<std::int64_t> value = statement.OptionalInteger(column);
  if (!value) return std::nullopt;
  return static_cast<std::uint32_t>(*value);
}

// "1234-ABCD" or "1234abcd" as a number; nothing for any other text.
std::optional<std::uint32_t> ParseSerial(std::string text) {
  if (text.size() == 9 && text[4] == '-') text.erase(4, 1);
  if (text.size() != 8) return std::nullopt;
  for (char c : text) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
  }
  return static_cast<std::uint32_t>(std::strtoul(text.c_str(), nullptr, 16));
}

std::optional<std::int64_t> ParseId(const std::string& text) {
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
  flush();
  return query;
}

// The order in which ReadChoice::CompleteFirst takes the reads of a disk: a read that failed
// only where every read of it did.
constexpr char kCompleteFirst[] = " ORDER BY failure IS NULL DESC, complete DESC, id DESC LIMIT 1";
constexpr char kNewest[] = " ORDER BY failure IS NULL DESC, id DESC LIMIT 1";

// Joins each read r to its disk d where r is the read the commands take of it.
constexpr char kReadOfDisk[] =
    " JOIN disk d ON d.id = r.disk_id AND r.id = (SELECT id FROM disk_read WHERE disk_id = d.id"
    " ORDER BY failure IS NULL DESC, complete DESC, id DESC LIMIT 1)";

// A path as given and made absolute, as a read may have recorded it either way.
std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error || path.empty() ? path : absolute.lexically_normal().string();
}

// The checksums of a read's image, in the order they were recorded.
std::vector<std::pair<std::string, std::string>> ImageFixityOf(Database& database,
                                                               std::int64_t readId) {
  Statement digests = database.Prepare(
      "SELECT algorithm, digest FROM image_fixity WHERE read_id = ?1 ORDER BY rowid");
  digests.Bind(1, readId);
  std::vector<std::pair<std::string, std::string>> fixity;
  while (digests.Step()) fixity.push_back({digests.Text(0), digests.Text(1)});
  return fixity;
}

// Every entry the read listed at every level, in the order it listed them.
std::vector<ListedEntry> ListingOf(Database& database, std::int64_t readId) {
  Statement files = database.Prepare(
      "SELECT directory, name, long_path, size, date, time, attributes, coalesce(sha256, '')"
      " FROM listed_file WHERE read_id = ?1 ORDER BY position");
  files.Bind(1, readId);
  std::vector<ListedEntry> listing;
  while (files.Step()) {
    ListedEntry& listed = listing.emplace_back();
    FileEntry& entry = listed.row;
    entry.directory = Cp437FromLibrary(files.Text(0));
    entry.name = Cp437FromLibrary(files.Text(1));
    entry.name.resize(std::max<std::size_t>(entry.name.size(), 12), ' ');
    listed.longPath = files.Text(2);
    entry.size = static_cast<std::uint32_t>(files.Integer(3));
    if (std::optional<std::int64_t> date = files.OptionalInteger(4)) {
      entry.date = static_cast<std::uint16_t>(*date);
    }
    entry.time = static_cast<std::uint16_t>(files.Integer(5));
    entry.attributes.bits = static_cast<std::uint8_t>(files.Integer(6));
    listed.sha256 = files.Text(7);
  }
  return listing;
}

// What `selectFrom` (over the reads r of read's disk and a table of their comments) selects
// of the comments typed on the other reads, where `typed` holds: the newest read first.
Statement OnOtherReads(Database& database, const RecordedRead& read, const std::string& selectFrom,
                       const std::string& typed) {
  Statement comments = database.Prepare(selectFrom + " WHERE r.disk_id = ?1 AND r.id <> ?2 AND " +
                                        typed + " ORDER BY r.id DESC");
  comments.Bind(1, read.diskId).Bind(2, read.id);
  return comments;
}

// Fills the rows that `read` left without a comment with the comments typed last for the same
// files on the other reads of its disk.
void CarryFileComments(Database& database, RecordedRead& read) {
  Catalogue& catalogue = read.catalogue;
  read.commentFrom.assign(catalogue.count, "");
  std::map<std::pair<std::string, std::string>, int> rowOf;  // by directory and name
  for (int row = 1; row <= catalogue.count; ++row) {
    const FileEntry& entry = catalogue.row(row);
    if (entry.comment.empty()) rowOf[{LibraryText(entry.directory), LibraryText(entry.name)}] = row;
  }
  Statement files = OnOtherReads(database, read,
                                 "SELECT e.directory, e.name, e.comment, r.read_at FROM disk_read r"
                                 " JOIN entry e ON e.read_id = r.id",
                                 "e.comment <> ''");
  while (files.Step()) {
    const auto found = rowOf.find({files.Text(0), files.Text(1)});
    if (found == rowOf.end()) continue;
    catalogue.row(found->second).comment = Cp437FromLibrary(files.Text(2));
    read.commentFrom[found->second - 1] = files.Text(3);
    rowOf.erase(found);  // the newest comment of the file is the one it keeps
  }
}

// Fills the disk comment lines that `read` left empty with the lines typed last on the other
// reads of its disk.
void CarryDiskComments(Database& database, RecordedRead& read) {
  Statement lines = OnOtherReads(database, read,
                                 "SELECT c.line, c.text, r.read_at FROM disk_read r"
                                 " JOIN disk_comment c ON c.read_id = r.id",
                                 "c.text <> '' AND c.line BETWEEN 1 AND 5");
  while (lines.Step()) {
    const auto line = static_cast<std::size_t>(lines.Integer(0) - 1);
    std::string& text = read.catalogue.disk.diskComments[line];
    if (!text.empty()) continue;
    text = Cp437FromLibrary(lines.Text(1));
    read.diskCommentFrom[line] = lines.Text(2);
  }
}

// Whether the name in `column`, without its padding, matches the GLOB ?1; a name without an
// extension is matched with its dot, so that *.* finds it as DOS does.
std::string NameGlob(const std::string& column) {
  const std::string bare = "replace(" + column + ", ' ', '')";
  return "CASE WHEN instr(" + bare + ", '.') = 0 THEN " + bare + " || '.' ELSE " + bare +
         " END GLOB ?1";
}

// Joins each listed file f to the catalogue row e of the same file on the same read, where
// the catalogue holds it.
constexpr char kRowOfListed[] =
    " LEFT JOIN entry e ON e.read_id = f.read_id AND e.directory = f.directory"
    " AND rtrim(e.name) = f.name";

// The time of the newest read of a disk when it is newer than read `readId`.
std::optional<std::string> NewerRead(Database& database, std::int64_t diskId, std::int64_t readId) {
  Statement newer = database.Prepare(
      "SELECT read_at FROM disk_read WHERE disk_id = ?1 AND id > ?2 ORDER BY id DESC LIMIT 1");
  newer.Bind(1, diskId).Bind(2, readId);
  if (!newer.Step()) return std::nullopt;
  return newer.Text(0);
}

}  // namespace

std::string SerialText(std::uint32_t serial) {
  char text[10];
  std::snprintf(text, sizeof text, "%04X-%04X", serial >> 16, serial & 0xFFFF);
  return text;
}

std::vector<DiskSummary> ListDisks(Database& database) {
  Statement disks = database.Prepare(
      std::string("SELECT d.id, d.uuid, coalesce(d.accession, ''), r.volume, d.serial,"
                  " max((SELECT count(*) FROM entry WHERE read_id = r.id),"
                  " (SELECT count(*) FROM listed_file WHERE read_id = r.id)),"
                  " (SELECT count(*) FROM disk_read WHERE disk_id = d.id), r.read_at, r.complete,"
                  " r.failure IS NOT NULL FROM disk_read r") +
      kReadOfDisk + " ORDER BY r.id DESC");
  std::vector<DiskSummary> list;
  while (disks.Step()) {
    list.push_back({disks.Integer(0), disks.Text(1), disks.Text(2), disks.Text(3),
                    SerialOf(disks, 4), disks.Integer(5), disks.Integer(6), disks.Text(7),
                    disks.Integer(8) != 0, disks.Integer(9) != 0});
  }
  return list;
}

std::vector<std::int64_t> FindDisks(Database& database, const std::string& disk) {
  Statement found = database.Prepare(
      "SELECT id FROM disk d WHERE id = ?1 OR serial = ?2 OR (volume <> '' AND upper(volume) ="
      " upper(?3)) OR lower(uuid) = lower(?3) OR upper(accession) = upper(?3) OR EXISTS"
      " (SELECT 1 FROM disk_read r WHERE r.disk_id = d.id AND r.target IN (?3, ?4)) ORDER BY id");
  found.Bind(1, ParseId(disk)).Bind(3, disk).Bind(4, AbsolutePath(disk));
  std::optional<std::int64_t> serial;
  if (std::optional<std::uint32_t> parsed = ParseSerial(disk)) serial = *parsed;
  found.Bind(2, serial);
  std::vector<std::int64_t> ids;
  while (found.Step()) ids.push_back(found.Integer(0));
  return ids;
}

RecordedRead ReadOfDisk(Database& database, std::int64_t diskId, ReadChoice choice) {
  RecordedRead read;
  read.diskId = diskId;
  Statement facts = database.Prepare(
      std::string("SELECT id, read_at, drive, target, serial, volume, read_date, total_bytes,"
                  " free_bytes, files_read, complete, coalesce(failure, ''),"
                  " (SELECT uuid FROM disk WHERE id = ?1),"
                  " (SELECT coalesce(accession, '') FROM disk WHERE id = ?1),"
                  " (SELECT program FROM event WHERE read_id = disk_read.id AND type = 'read')"
                  " FROM disk_read WHERE disk_id = ?1") +
      (choice == ReadChoice::CompleteFirst ? kCompleteFirst : kNewest));
  facts.Bind(1, diskId);
  if (!facts.Step()) throw LibraryFault("no read of disk " + std::to_string(diskId));
  read.id = facts.Integer(0);
  const std::string drive = facts.Text(2);
  read.source = {facts.Text(1), drive.empty() ? 'A' : drive[0], facts.Text(3), SerialOf(facts, 4),
                 facts.Text(14)};
  read.failure = facts.Text(11);
  read.uuid = facts.Text(12);
  read.accession = facts.Text(13);
  DiskInfo& disk = read.catalogue.disk;
  disk.volume = Cp437FromLibrary(facts.Text(5));
  disk.readDate = ReadDateOfText(facts.Text(6));
  disk.totalBytes = static_cast<std::int32_t>(facts.Integer(7));
  disk.freeBytes = static_cast<std::int32_t>(facts.Integer(8));
  disk.filesRead = static_cast<int>(facts.Integer(9));
  read.catalogue.complete = facts.Integer(10) != 0;

  Statement rows = database.Prepare(
      "SELECT row_number, name, size, date, time, attributes, comment, directory FROM entry"
      " WHERE read_id = ?1 AND row_number BETWEEN 1 AND 254 ORDER BY row_number");
  rows.Bind(1, read.id);
  while (rows.Step()) {
    const int number = static_cast<int>(rows.Integer(0));
    FileEntry& entry = read.catalogue.row(number);
    entry.name = Cp437FromLibrary(rows.Text(1));
    entry.size = static_cast<std::uint32_t>(rows.Integer(2));
    if (std::optional<std::int64_t> date = rows.OptionalInteger(3)) {
      entry.date = static_cast<std::uint16_t>(*date);
    }
    entry.time = static_cast<std::uint16_t>(rows.Integer(4));
    entry.attributes.bits = static_cast<std::uint8_t>(rows.Integer(5));
    entry.comment = Cp437FromLibrary(rows.Text(6));
    entry.directory = Cp437FromLibrary(rows.Text(7));
    read.catalogue.count = std::max(read.catalogue.count, number);
  }
  Statement lines = database.Prepare(
      "SELECT line, text FROM disk_comment WHERE read_id = ?1 AND line BETWEEN 1 AND 5");
  lines.Bind(1, read.id);
  while (lines.Step()) {
    disk.diskComments[lines.Integer(0) - 1] = Cp437FromLibrary(lines.Text(1));
  }
  read.listing = ListingOf(database, read.id);
  read.imageFixity = ImageFixityOf(database, read.id);
  CarryFileComments(database, read);
  CarryDiskComments(database, read);
  read.newerPartial = NewerRead(database, diskId, read.id);
  return read;
}

PrintCount PrintsOfDisk(Database& database, std::int64_t diskId) {
  Statement prints = database.Prepare(
      "SELECT count(*), coalesce(max(p.printed_at), '') FROM print_job p"
      " JOIN disk_read r ON r.id = p.read_id WHERE r.disk_id = ?1 AND p.outcome = 'printed'");
  prints.Bind(1, diskId);
  prints.Step();
  return {prints.Integer(0), prints.Text(1)};
}

namespace {

// The order hits are said in: by disk, files before disk comments before the accession
// number, then by path and text, as bytes.
auto HitKey(const SearchHit& hit) {
  return std::tie(hit.diskId, hit.kind, hit.directory, hit.name, hit.text);
}

// Each hit once, in the order HitKey gives. Sorted here rather than by SQLite, whose sorter
// and de-duplicating index cost a common word's search more than finding its hits.
void SortHits(std::vector<SearchHit>& hits) {
  const auto before = [](const SearchHit& a, const SearchHit& b) { return HitKey(a) < HitKey(b); };
  // The full-text index gives a read's rows in the order they were recorded, often this one.
  if (!std::is_sorted(hits.begin(), hits.end(), before)) {
    // Their places are sorted, and each hit moved once, not at every step of the sort.
    std::vector<std::size_t> order(hits.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return before(hits[a], hits[b]); });
    std::vector<SearchHit> sorted;
    sorted.reserve(hits.size());
    for (std::size_t i : order) sorted.push_back(std::move(hits[i]));
    hits = std::move(sorted);
  }
  hits.erase(
      std::unique(hits.begin(), hits.end(),
                  [](const SearchHit& a, const SearchHit& b) { return HitKey(a) == HitKey(b); }),
      hits.end());
}

}  // namespace

std::vector<SearchHit> Search(Database& database, const std::string& pattern) {
  // Every read of every disk, each file and text once a disk however many reads hold it: the
  // catalogue's rows with their comments, and every entry listed at every level with the
  // comment its row has on the same read.
  const bool wildcard = pattern.find_first_of("*?") != std::string::npos;
  const std::string hitsQuery =
      wildcard ? std::string(
                     "SELECT r.disk_id, 0, e.directory, rtrim(e.name), e.comment FROM entry e"
                     " JOIN disk_read r ON r.id = e.read_id WHERE ") +
                     NameGlob("e.name") +
                     " UNION ALL SELECT r.disk_id, 0, f.directory, f.name, coalesce(e.comment, '')"
                     " FROM listed_file f JOIN disk_read r ON r.id = f.read_id" +
                     kRowOfListed + " WHERE " + NameGlob("f.name")
               : std::string(
                     "SELECT r.disk_id, 0, e.directory, rtrim(e.name), e.comment FROM entry_text t"
                     " JOIN entry e ON e.id = t.rowid JOIN disk_read r ON r.id = e.read_id"
                     " WHERE entry_text MATCH ?1"
                     " UNION ALL SELECT r.disk_id, 0, f.directory, f.name, coalesce(e.comment, '')"
                     " FROM listed_text t JOIN listed_file f ON f.id = t.rowid"
                     " JOIN disk_read r ON r.id = f.read_id") +
                     kRowOfListed +
                     " WHERE listed_text MATCH ?1"
                     " UNION ALL SELECT r.disk_id, 1, '', '', c.text FROM comment_text t"
                     " JOIN disk_comment c ON c.id = t.rowid JOIN disk_read r ON r.id = c.read_id"
                     " WHERE comment_text MATCH ?1"
                     " UNION ALL SELECT id, 2, '', '', accession FROM disk"
                     " WHERE upper(accession) = upper(?2)";
  Statement hits = database.Prepare(hitsQuery);
  const std::string query = wildcard ? WildcardGlob(pattern) : WordsQuery(pattern);
  if (query.empty()) return {};
  hits.Bind(1, query);
  if (!wildcard) hits.Bind(2, pattern);
  std::vector<SearchHit> found;
  while (hits.Step()) {
    found.push_back({static_cast<HitKind>(hits.Integer(1)),
                     hits.Integer(0),
                     {},
                     {},
                     hits.Text(3),
                     hits.Text(4),
                     hits.Text(2)});
  }
  SortHits(found);
  // The volume and the path each disk was last read from, looked up once a disk: its hits
  // come together.
  Statement disk = database.Prepare(
      "SELECT d.volume, (SELECT target FROM disk_read WHERE disk_id = d.id ORDER BY id DESC"
      " LIMIT 1) FROM disk d WHERE d.id = ?1");
  for (std::size_t i = 0; i < found.size(); ++i) {
    SearchHit& hit = found[i];
    if (i > 0 && found[i - 1].diskId == hit.diskId) {
      hit.volume = found[i - 1].volume;
      hit.target = found[i - 1].target;
      continue;
    }
    disk.Bind(1, hit.diskId);
    if (disk.Step()) {
      hit.volume = disk.Text(0);
      hit.target = disk.Text(1);
    }
    disk.Reset();
  }
  return found;
}

void ForgetDisk(Database& database, std::int64_t diskId, const std::string& program) {
  Transaction step(database, Durability::Synced);
  database
      .Prepare(
          "INSERT INTO event (disk_id, at, type, program, outcome, detail)"
          " SELECT id, ?2, 'forget', ?3, 'forgotten', 'disk ' || uuid || ' (' || volume || ')'"
          " FROM disk WHERE id = ?1")
      .Bind(1, diskId)
      .Bind(2, LibraryTimestamp(std::chrono::system_clock::now()))
      .Bind(3, program)
      .Run();
  database.Prepare("DELETE FROM disk WHERE id = ?1").Bind(1, diskId).Run();
  step.Commit();
}

void SetAccession(Database& database, std::int64_t diskId, const std::string& accession,
                  const std::string& program) {
  Transaction step(database, Durability::Synced);
  database.Prepare("UPDATE disk SET accession = nullif(?2, '') WHERE id = ?1")
      .Bind(1, diskId)
      .Bind(2, accession)
      .Run();
  database
      .Prepare(
          "INSERT INTO event (disk_id, at, type, program, outcome, detail)"
          " VALUES (?1, ?2, 'comment', ?3, 'accession set', ?4)")
      .Bind(1, diskId)
      .Bind(2, LibraryTimestamp(std::chrono::system_clock::now()))
      .Bind(3, program)
      .Bind(4, accession.empty() ? std::string("accession number removed")
                                 : "accession number " + accession)
      .Run();
  step.Commit();
}

std::vector<LoggedEvent> Events(Database& database, std::optional<std::int64_t> diskId) {
  Statement events = database.Prepare(
      "SELECT id, disk_id, at, type, program, outcome, detail FROM event"
      " WHERE ?1 IS NULL OR disk_id = ?1 ORDER BY id");
  events.Bind(1, diskId);
  std::vector<LoggedEvent> log;
  while (events.Step()) {
    log.push_back({events.Integer(0), events.OptionalInteger(1), events.Text(2), events.Text(3),
                   events.Text(4), events.Text(5), events.Text(6)});
  }
  return log;
}

std::optional<StoredFixity> FixityOfDisk(Database& database, std::int64_t diskId,
                                         const std::string& path) {
  Statement read = database.Prepare(
      "SELECT r.id, r.target FROM disk_read r WHERE r.disk_id = ?1 AND EXISTS"
      " (SELECT 1 FROM image_fixity WHERE read_id = r.id)"
      " ORDER BY r.target IN (?2, ?3) DESC, r.id DESC LIMIT 1");
  read.Bind(1, diskId).Bind(2, path).Bind(3, AbsolutePath(path));
  if (!read.Step()) return std::nullopt;
  return StoredFixity{read.Integer(0), read.Text(1), ImageFixityOf(database, read.Integer(0))};
}

std::vector<std::string> ChangedChecksums(
    const std::vector<std::pair<std::string, std::string>>& recorded,
    const std::vector<std::pair<std::string, std::string>>& now) {
  std::vector<std::string> changed;
  for (const auto& [algorithm, digest] : recorded) {
    bool same = false;
    for (const auto& [nowAlgorithm, nowDigest] : now) {
      same = same || (nowAlgorithm == algorithm && nowDigest == digest);
    }
    if (!same) changed.push_back(algorithm);
  }
  return changed;
}

std::vector<DuplicatePlace> Duplicates(Database& database) {
  Statement places = database.Prepare(
      "WITH place AS (SELECT DISTINCT f.sha256, f.size, r.disk_id, f.directory, f.name"
      " FROM listed_file f JOIN disk_read r ON r.id = f.read_id WHERE f.sha256 IS NOT NULL),"
      " shared AS (SELECT sha256 FROM place GROUP BY sha256 HAVING count(DISTINCT disk_id) > 1)"
      " SELECT p.sha256, p.size, p.disk_id, d.volume, p.directory, p.name,"
      " (SELECT target FROM disk_read WHERE disk_id = p.disk_id ORDER BY id DESC LIMIT 1)"
      " FROM place p JOIN shared s ON s.sha256 = p.sha256 JOIN disk d ON d.id = p.disk_id"
      " ORDER BY p.sha256, p.disk_id, p.directory, p.name");
  std::vector<DuplicatePlace> found;
  while (places.Step()) {
    found.push_back({places.Text(0), places.Integer(1), places.Integer(2), places.Text(3),
                     places.Text(4), places.Text(5), places.Text(6)});
  }
  return found;
}

namespace {

// What a read holds of a file: its size, date and time, and its checksum where it has one.
struct FileState {
  std::string facts;
  std::string sha256;
};
// Each file of a read by its DOS path.
using ReadState = std::map<std::string, FileState>;

ReadState StateOfRead(Database& database, std::int64_t readId) {
  Statement files = database.Prepare(
      "SELECT directory, name, size, coalesce(date, ''), time, coalesce(sha256, '')"
      " FROM listed_file WHERE read_id = ?1"
      " UNION ALL SELECT directory, rtrim(name), size, coalesce(date, ''), time, '' FROM entry"
      " WHERE read_id = ?1 AND NOT EXISTS (SELECT 1 FROM listed_file WHERE read_id = ?1)");
  files.Bind(1, readId);
  ReadState state;
  while (files.Step()) {
    const std::string directory = files.Text(0);
    state[(directory.empty() ? "" : directory + "\\") + files.Text(1)] = {
        files.Text(2) + " " + files.Text(3) + " " + files.Text(4), files.Text(5)};
  }
  return state;
}

// Whether two states of a file differ: by checksum only where both reads have one.
bool Differs(const FileState& before, const FileState& after) {
  if (before.facts != after.facts) return true;
  return !before.sha256.empty() && !after.sha256.empty() && before.sha256 != after.sha256;
}

}  // namespace

std::vector<ReadChanges> ReadHistory(Database& database, std::int64_t diskId) {
  Statement reads = database.Prepare(
      "SELECT id, read_at, CASE WHEN failure IS NOT NULL THEN 'failed' WHEN complete = 1"
      " THEN 'complete' ELSE 'partial' END FROM disk_read WHERE disk_id = ?1 ORDER BY id");
  reads.Bind(1, diskId);
  std::vector<ReadChanges> history;
  std::optional<ReadState> before;
  while (reads.Step()) {
    ReadChanges& read = history.emplace_back();
    read.readId = reads.Integer(0);
    read.readAt = reads.Text(1);
    read.outcome = reads.Text(2);
    if (read.outcome == "failed") continue;
    ReadState after = StateOfRead(database, read.readId);
    if (before) {
      for (const auto& [path, state] : after) {
        const auto old = before->find(path);
        if (old == before->end()) {
          read.added.push_back(path);
        } else if (Differs(old->second, state)) {
          read.changed.push_back(path);
        }
      }
      for (const auto& [path, state] : *before) {
        if (!after.contains(path)) read.removed.push_back(path);
      }
    }
    before = std::move(after);
  }
  return history;
}

}  // namespace quillmark
