/*
 * Keeps disks, the reads made of them and a log of what happened to them in one SQLite file.
 * Opening checks that the file is a library, migrates it and restricts who may read it. A new read
 * finds or makes its disk row, takes the id of its own row, hangs rows, listing and comments on
 * that id, and is indexed for text search last. Changes and their log entries share a transaction
 * on the one connection, so the log and the tables agree. Ids are taken right after their insert,
 * because a later insert replaces the last one.
 */
#include "disk_library/disk_library.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <random>
#include <set>
#include <system_error>
#include <thread>

#include "disk_library/library_text.h"
#include "disk_library/schema.h"
#include "platform/machine/host_fd.h"
#include "platform/machine/private_folders.h"
#include "platform/text/blanks.h"
#include "platform/text/cp437.h"
#include "records/entry_texts.h"

namespace quillmark {
namespace {

// Makes the file, and the folders it is in, with no access for others before SQLite opens
// it, whatever the umask: it names every disk and holds every comment typed.
const std::string& CreatePrivately(const std::string& path) {
  CreatePrivateFolders(std::filesystem::path(path).parent_path().string());
  // O_EXCL makes this fail on a file that already exists, so a library keeps the mode its user
  // gave it. The failure is ignored here, and opening the database comes next.
  HostFd file(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  // The umask can take owner bits away from the 0600 asked for above; fchmod is not subject to it
  // and puts them back.
  if (file) ::fchmod(file.get(), 0600);
  return path;
}

// SQLite gives the log and the index it keeps beside the file the file's own mode, which the
// user may have opened to others; they hold what the file holds.
void KeepCompanionsPrivate(const std::string& path) {
  // The result is ignored, since a companion that does not exist just makes chmod fail.
  for (const char* companion : {"-wal", "-shm"}) ::chmod((path + companion).c_str(), 0600);
}

// A file in a folder nobody may write to, with no log beside it, can only be read as a file
// nobody changes: SQLite cannot make the index of the log it would otherwise need.
bool InUnwritableFolder(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  // A bare file name such as "library.db" has an empty parent path, which access would refuse; it
  // means the working folder.
  if (folder.empty()) folder = ".";
  // access gives 0 on success, so this holds when the folder refuses writing and neither companion
  // exists. A log beside the file may hold newer changes, and then the file must be opened in the
  // ordinary way.
  return ::access(folder.c_str(), W_OK) != 0 && ::access((path + "-wal").c_str(), F_OK) != 0 &&
         ::access((path + "-shm").c_str(), F_OK) != 0;
}

// Puts the file in WAL mode, so that readers and a writer do not wait for one another.
// The switch takes the file whole for a moment, and SQLite tells a second program making it
// at the same time "locked" at once instead of waiting: that one looks again shortly.
bool InWriteAheadLog(Database& database) {
  Statement mode = database.Prepare("PRAGMA journal_mode");
  return mode.Step() && mode.Text(0) == "wal";
}

void UseWriteAheadLog(Database& database) {
  // With a pause of 10 ms between tries, 200 tries spend about 2 seconds waiting before the last
  // fault is passed on.
  constexpr int kAttempts = 200;
  for (int attempt = 1;; ++attempt) {
    // Looked at again on each pass, because the other program may have made the switch during the
    // pause, leaving nothing to do.
    if (InWriteAheadLog(database)) return;
    try {
      database.Execute("PRAGMA journal_mode = WAL");
      return;
    } catch (const LibraryFault&) {
      if (attempt == kAttempts) throw;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Opens in one of two ways: as an unchanging file where SQLite could not make its companions, else
// as an ordinary connection. The order of the steps in the second matters: the schema check comes
// before the journal mode and the migration, which both write.
Database OpenDatabase(SqliteApi& sqlite, const std::string& path, DiskLibrary::Access access) {
  const bool create = access == DiskLibrary::Access::CreateAndWrite;
  if (!create && InUnwritableFolder(path)) {
    Database database = Database::Unchanging(sqlite, path);
    MigrateLibrary(database);
    return database;
  }
  Database database(sqlite, create ? CreatePrivately(path) : path, create);
  // SQLite leaves foreign keys unenforced unless each connection asks for them, so this belongs to
  // opening and not to the schema.
  database.Execute("PRAGMA foreign_keys = ON");
  // Only a file found to be a library is changed in any way, its journal mode included.
  LibrarySchemaVersion(database);
  // A program that opened the library with ReadExisting leaves the journal mode as it finds it.
  if (create) UseWriteAheadLog(database);
  MigrateLibrary(database);
  // Done last, since the steps above may be what brings the log and its index into being.
  KeepCompanionsPrivate(path);
  return database;
}

void Fold(std::uint64_t& hash, std::string_view bytes) {
  for (char c : bytes) {
    // The cast keeps a byte such as 0x82 from being sign-extended where char is signed, which
    // would flip the upper bits of the hash and make it differ between platforms.
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 0x100000001B3;  // FNV-1a, 64 bits
  }
  hash ^= 0xFF;  // ends each field, so that fields cannot run into one another
  hash *= 0x100000001B3;
}

// Widens the unsigned 32-bit serial, so that 0xFFFFFFFF is kept as 4294967295 and not as -1. No
// serial becomes NULL, which DiskOf looks for.
std::optional<std::int64_t> SerialOf(const ReadSource& source) {
  if (source.serial) return *source.serial;
  return std::nullopt;
}

// Where a disk was read from, made absolute, so that its image can be found again from
// anywhere: a relative path means the folder the reading program ran in.
std::string AbsoluteTarget(const std::string& target) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(target, error);
  // An empty target stays empty, and one that cannot be resolved stays as given. Run in
  // /home/user, "disks/../a.img" becomes "/home/user/a.img"; the dots are removed from the text
  // without asking the file system.
  return error || target.empty() ? target : absolute.lexically_normal().string();
}

std::int64_t InsertRead(Database& database, std::int64_t diskId, const ReadSource& source,
                        const Catalogue& catalogue) {
  const DiskInfo& disk = catalogue.disk;
  database
      .Prepare(
          "INSERT INTO disk_read (disk_id, read_at, drive, target, volume, read_date, serial,"
          " total_bytes, free_bytes, files_read, complete)"
          " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)")
      .Bind(1, diskId)
      .Bind(2, source.readAt)
      .Bind(3, std::string(1, source.drive))
      .Bind(4, AbsoluteTarget(source.target))
      .Bind(5, LibraryText(disk.volume))
      .Bind(6, ReadDateText(disk.readDate))
      .Bind(7, SerialOf(source))
      .Bind(8, std::int64_t{disk.totalBytes})
      .Bind(9, std::int64_t{disk.freeBytes})
      .Bind(10, std::int64_t{disk.filesRead})
      .Bind(11, std::int64_t{catalogue.complete ? 1 : 0})
      .Run();
  return database.LastInsertId();
}

// Rows are numbered from 1, as the catalogue numbers them. RecordFileComment and the excluded rows
// of a print refer to these numbers, so they must not be shifted. The statement is prepared once
// and bound afresh for each row.
void InsertRows(Database& database, std::int64_t readId, const Catalogue& catalogue) {
  Statement row = database.Prepare(
      "INSERT INTO entry (read_id, row_number, name, size, date, time, attributes, comment,"
      " directory) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
  for (int number = 1; number <= catalogue.count; ++number) {
    const FileEntry& entry = catalogue.row(number);
    // Made anew for each row, so that a row without a date stores NULL and not the date of the row
    // before.
    std::optional<std::int64_t> date;
    if (entry.date) date = *entry.date;
    row.Bind(1, readId)
        .Bind(2, std::int64_t{number})
        .Bind(3, LibraryText(entry.name))
        .Bind(4, std::int64_t{entry.size})
        .Bind(5, date)
        .Bind(6, std::int64_t{entry.time})
        .Bind(7, std::int64_t{entry.attributes.bits})
        .Bind(8, LibraryText(entry.comment))
        .Bind(9, LibraryText(entry.directory))
        .Run();
  }
}

// Every entry of the disk's every level, in the order it was listed, by one statement run
// once an entry; each marked for the full-text index where the catalogue's rows do not
// already index its name (see schema version 6).
void InsertListing(Database& database, std::int64_t readId, const Catalogue& catalogue,
                   std::span<const ListedEntry> listing) {
  // Trailing blanks are taken off here and off the listed names below, since a padded name would
  // not match its unpadded twin.
  std::set<std::pair<std::string, std::string>> rows;  // directory and name
  for (int row = 1; row <= catalogue.count; ++row) {
    const FileEntry& entry = catalogue.row(row);
    rows.insert({entry.directory, WithoutTrailingBlanks(entry.name)});
  }
  Statement file = database.Prepare(
      "INSERT INTO listed_file (read_id, position, directory, name, long_path, long_name, size,"
      " date, time, attributes, in_text) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
  std::int64_t position = 0;
  for (const ListedEntry& listed : listing) {
    const FileEntry& entry = listed.row;
    const std::string name = WithoutTrailingBlanks(entry.name);
    // The last part of the path: "DOCS/Budget 1994.txt" gives "Budget 1994.txt". With no slash,
    // rfind gives npos, and adding 1 wraps to 0, so the whole path is taken.
    const std::string_view longName =
        std::string_view(listed.longPath).substr(listed.longPath.rfind('/') + 1);
    // README.TXT that is a catalogue row and has the same long name gets 0, as the entry index
    // covers it. BUDGET~1.TXT with the long name "Budget 1994.txt" gets 1 even when it is a row,
    // or its long name could not be searched for. The DOS name is turned into UTF-8 first, since
    // the long name is compared in that form.
    const bool inText = !rows.contains({entry.directory, name}) || longName != Cp437ToUtf8(name);
    std::optional<std::int64_t> date;
    if (entry.date) date = *entry.date;
    file.Bind(1, readId)
        .Bind(2, ++position)
        .Bind(3, LibraryText(entry.directory))
        .Bind(4, LibraryText(name))
        .Bind(5, listed.longPath)
        .Bind(6, longName)
        .Bind(7, std::int64_t{entry.size})
        .Bind(8, date)
        .Bind(9, std::int64_t{entry.time})
        .Bind(10, std::int64_t{entry.attributes.bits})
        .Bind(11, std::int64_t{inText ? 1 : 0})
        .Run();
  }
}

// All five lines are written, blank ones too, because RecordDiskComment updates a line and does
// not insert one.
void InsertDiskComments(Database& database, std::int64_t readId, const DiskInfo& disk) {
  Statement line =
      database.Prepare("INSERT INTO disk_comment (read_id, line, text) VALUES (?1, ?2, ?3)");
  for (int number = 1; number <= 5; ++number) {
    line.Bind(1, readId)
        .Bind(2, std::int64_t{number})
        .Bind(3, LibraryText(disk.diskComments[number - 1]))
        .Run();
  }
}

// Puts a read's names and comments into the full-text indexes once all its rows are written:
// one statement each, so that the index writes out one segment for the whole read.
void IndexRead(Database& database, std::int64_t readId) {
  // The rowid in each index is the id of the row it came from, so a match leads straight back to
  // that row.
  database
      .Prepare(
          "INSERT INTO entry_text (rowid, name, comment)"
          " SELECT id, name, comment FROM entry WHERE read_id = ?1")
      .Bind(1, readId)
      .Run();
  database
      .Prepare(
          "INSERT INTO comment_text (rowid, text) SELECT id, text FROM disk_comment"
          " WHERE read_id = ?1")
      .Bind(1, readId)
      .Run();
  // Rows marked 0 by InsertListing are left out, which keeps a name already in entry_text from
  // being found twice.
  database
      .Prepare(
          "INSERT INTO listed_text (rowid, name, long_name)"
          " SELECT id, name, long_name FROM listed_file WHERE read_id = ?1 AND in_text = 1")
      .Bind(1, readId)
      .Run();
}

// A random identifier as RFC 9562 makes a version 4 UUID: "1b4e28ba-2fa1-41d2-883f-0016d3cca427".
std::string NewUuid() {
  std::random_device source;
  std::uint8_t bytes[16];
  for (std::size_t i = 0; i < sizeof bytes; i += 4) {
    const std::uint32_t word = source();
    // Each draw gives 32 bits, spread over four bytes with the lowest first, so four draws fill
    // the sixteen.
    for (std::size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
  }
  // Puts the version, 4, in the upper half of the byte: 0xA7 becomes 0x47.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
  // Sets the top two bits to 10, the variant: 0xF3 becomes 0xB3.
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
  std::string text;
  for (std::size_t i = 0; i < sizeof bytes; ++i) {
    // Hyphens before these bytes group the 32 digits as 8-4-4-4-12.
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
    text += hex;
  }
  return text;
}

// Adds a disk without looking for one like it, so the caller must have searched first. Each call
// draws a new identifier.
std::int64_t InsertDisk(Database& database, const std::string& volume,
                        std::optional<std::int64_t> serial, const std::string& fingerprint) {
  database.Prepare("INSERT INTO disk (volume, serial, fingerprint, uuid) VALUES (?1, ?2, ?3, ?4)")
      .Bind(1, volume)
      .Bind(2, serial)
      .Bind(3, fingerprint)
      .Bind(4, NewUuid())
      .Run();
  return database.LastInsertId();
}

// The fingerprint of a disk that could not be read: no listing tells it from another.
constexpr char kUnreadFingerprint[] = "unread";

// An event of the read `readId` by the program that made the read, at this moment.
void RecordReadEvent(Database& database, std::int64_t readId, EventType type,
                     const std::string& outcome, const std::string& detail) {
  // The values are selected from the read's own row, so an unknown read id adds no event at all.
  // The program is copied from the read's first 'read' event, with 'quillmark' where there is
  // none.
  database
      .Prepare(
          "INSERT INTO event (disk_id, read_id, at, type, program, outcome, detail)"
          " SELECT r.disk_id, r.id, ?2, ?3, coalesce((SELECT program FROM event"
          " WHERE read_id = r.id AND type = 'read' ORDER BY id LIMIT 1), 'quillmark'), ?4, ?5"
          " FROM disk_read r WHERE r.id = ?1")
      .Bind(1, readId)
      .Bind(2, LibraryTimestamp(std::chrono::system_clock::now()))
      .Bind(3, std::string_view(EventWord(type)))
      .Bind(4, outcome)
      .Bind(5, detail)
      .Run();
}

// The checksums of a read's image, each under its algorithm (see FixityRows).
void InsertImageFixity(Database& database, std::int64_t readId,
                       const std::optional<ImageDigests>& image) {
  // OR REPLACE lets a read be hashed again: a new digest takes the place of a row it conflicts
  // with instead of failing.
  Statement digest = database.Prepare(
      "INSERT OR REPLACE INTO image_fixity (read_id, algorithm, digest) VALUES (?1, ?2, ?3)");
  for (const auto& [algorithm, value] : FixityRows(image)) {
    digest.Bind(1, readId).Bind(2, algorithm).Bind(3, value).Run();
  }
}

// The log quotes just the SHA-256 of the file itself; the other digests are in image_fixity.
std::string ImageFixityWords(const std::optional<ImageDigests>& image) {
  return image ? "image sha256 " + image->file.sha256 : std::string("no image");
}

}  // namespace

// Compares names first and then the files themselves. The names are resolved as far as the path
// exists, so a companion SQLite has yet to make is still recognised.
bool IsLibraryFile(const std::string& library, const std::string& file) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path named = fs::weakly_canonical(file, error);
  for (const char* companion : {"", "-wal", "-shm", "-journal"}) {
    const fs::path own = fs::weakly_canonical(library + companion, error);
    // Catches a second hard link to the library, whose name differs. For a file that does not
    // exist, equivalent sets the error and gives false.
    if (named == own || fs::equivalent(file, own, error)) return true;
  }
  return false;
}

// These words are stored in the event table, and RecordReadEvent's SQL looks for 'read' literally,
// so changing one would cut new code off from the events already kept.
const char* EventWord(EventType type) {
  switch (type) {
    case EventType::Read:
      return "read";
    case EventType::FixityMade:
      return "fixity made";
    case EventType::FixityVerified:
      return "fixity verified";
    case EventType::Comment:
      return "comment";
    case EventType::Print:
      return "print";
    case EventType::Export:
      return "export";
    case EventType::Forget:
      return "forget";
  }
  return "read";
}

// The word goes into both the print job and its event. A value outside the enum counts as failed,
// not as printed.
const char* OutcomeWord(PrintOutcome outcome) {
  switch (outcome) {
    case PrintOutcome::Printed:
      return "printed";
    case PrintOutcome::Abandoned:
      return "abandoned";
    case PrintOutcome::Failed:
      return "failed";
  }
  return "failed";
}

// Whole seconds in UTC at a fixed width, so that stored times sort as text in the order they
// happened.
std::string LibraryTimestamp(std::chrono::system_clock::time_point moment) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
  std::tm utc{};
  ::gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// Folds the rows in catalogue order, so the same files listed in another order give another value.
// Comments are left out: typing one does not make a disk look new. The result is stored and
// compared by DiskOf, so a change to what is folded, or how, would stop known disks from being
// recognised.
std::string ListingFingerprint(const Catalogue& catalogue) {
  // The FNV-1a starting value; a catalogue without rows gives it back unchanged, as
  // "cbf29ce484222325".
  std::uint64_t hash = 0xCBF29CE484222325;
  for (int row = 1; row <= catalogue.count; ++row) {
    const FileEntry& entry = catalogue.row(row);
    Fold(hash, entry.name);
    // The spaces keep neighbouring numbers apart: size 12 with date 3 must not read like size 1
    // with date 23. A missing date counts as 0.
    Fold(hash, std::to_string(entry.size) + " " + std::to_string(entry.date.value_or(0)) + " " +
                   std::to_string(entry.time) + " " + std::to_string(entry.attributes.bits));
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

DiskLibrary::DiskLibrary(SqliteApi& sqlite, const std::string& path, Access access)
    : database_(OpenDatabase(sqlite, path, access)) {}

// With a serial number, the listing plays no part in the search, so a disk whose files have
// changed is still the same disk, while one given a new volume name is not. Without one, the
// search keeps to disks that have no serial either.
std::int64_t DiskLibrary::DiskOf(const ReadSource& source, const Catalogue& catalogue) {
  const std::string volume = LibraryText(catalogue.disk.volume);
  const std::string fingerprint = ListingFingerprint(catalogue);
  const std::optional<std::int64_t> serial = SerialOf(source);
  Statement known =
      serial ? database_.Prepare("SELECT id FROM disk WHERE serial = ?1 AND volume = ?2")
             : database_.Prepare("SELECT id FROM disk WHERE serial IS NULL AND fingerprint = ?1");
  if (serial) {
    known.Bind(1, *serial).Bind(2, volume);
  } else {
    known.Bind(1, fingerprint);
  }
  if (known.Step()) return known.Integer(0);
  return InsertDisk(database_, volume, serial, fingerprint);
}

// The steps follow the ids: the disk row gives the id the read needs, and the read's id is needed
// by the rest. Indexing reads back the rows written before it. The event must be made here, since
// later events of this read take their program from it.
std::int64_t DiskLibrary::RecordRead(const ReadSource& source, const Catalogue& catalogue,
                                     std::span<const ListedEntry> listing) {
  // Reading the disk again gives back a read that a power cut takes: it costs no sync.
  Transaction step(database_, Durability::Cached);
  const std::int64_t diskId = DiskOf(source, catalogue);
  const std::int64_t readId = InsertRead(database_, diskId, source, catalogue);
  InsertRows(database_, readId, catalogue);
  InsertListing(database_, readId, catalogue, listing);
  InsertDiskComments(database_, readId, catalogue.disk);
  IndexRead(database_, readId);
  RecordEvent({diskId, readId, EventType::Read, source.program,
               catalogue.complete ? "complete" : "partial",
               std::to_string(catalogue.count) + " rows, " + std::to_string(listing.size()) +
                   " entries at every level"});
  RecordSourceFixity(diskId, readId, source);
  step.Commit();
  return readId;
}

void DiskLibrary::RecordSourceFixity(std::int64_t diskId, std::int64_t readId,
                                     const ReadSource& source) {
  // With no image hashed there are neither checksums nor an event. This opens no transaction and
  // relies on the one its caller holds.
  if (!source.image) return;
  InsertImageFixity(database_, readId, source.image);
  RecordEvent({diskId, readId, EventType::FixityMade, source.program, "made",
               ImageFixityWords(source.image)});
}

std::int64_t DiskLibrary::RecordFailedRead(const ReadSource& source, const std::string& reason) {
  Transaction step(database_, Durability::Synced);
  // The newest failed read at this target decides. The target is compared in absolute form, as it
  // is stored, so a relative and a full path to one image meet.
  Statement known = database_.Prepare(
      "SELECT d.id FROM disk d JOIN disk_read r ON r.disk_id = d.id WHERE d.fingerprint = ?1"
      " AND r.target = ?2 ORDER BY r.id DESC LIMIT 1");
  const std::string target = AbsoluteTarget(source.target);
  known.Bind(1, std::string_view(kUnreadFingerprint)).Bind(2, target);
  // The word "unread" cannot equal a listing's fingerprint, which is 16 hex digits, so DiskOf does
  // not take this row for a disk it has read.
  const std::int64_t diskId =
      known.Step() ? known.Integer(0) : InsertDisk(database_, "", std::nullopt, kUnreadFingerprint);
  database_
      .Prepare(
          "INSERT INTO disk_read (disk_id, read_at, drive, target, volume, read_date,"
          " total_bytes, free_bytes, files_read, complete, failure)"
          " VALUES (?1, ?2, ?3, ?4, '', '', 0, 0, 0, 0, ?5)")
      .Bind(1, diskId)
      .Bind(2, source.readAt)
      .Bind(3, std::string(1, source.drive))
      .Bind(4, target)
      .Bind(5, reason)
      .Run();
  const std::int64_t readId = database_.LastInsertId();
  RecordEvent({diskId, readId, EventType::Read, source.program, "failed", reason});
  RecordSourceFixity(diskId, readId, source);
  step.Commit();
  return readId;
}

void DiskLibrary::RecordFixity(std::int64_t readId, const std::optional<ImageDigests>& image,
                               std::span<const FileDigests> files, const std::string& program) {
  Transaction step(database_, Durability::Synced);
  InsertImageFixity(database_, readId, image);
  // Directory and name go through LibraryText below, as InsertListing stored them; without that
  // the two would not match. A path that matches no listed entry changes nothing.
  Statement file = database_.Prepare(
      "UPDATE listed_file SET sha256 = ?4 WHERE read_id = ?1 AND directory = ?2 AND name = ?3");
  std::size_t broken = 0;
  for (const FileDigests& hashed : files) {
    if (hashed.path.empty()) continue;
    std::string directory;
    // Joins the levels above the file: DOCS, OLD, A.TXT gives "DOCS\OLD", and a file in the root
    // gives an empty directory.
    for (std::size_t level = 0; level + 1 < hashed.path.size(); ++level) {
      directory += (level == 0 ? "" : "\\") + hashed.path[level];
    }
    // A file whose data ends early has no checksum of its own to compare.
    if (hashed.broken) {
      ++broken;
      continue;
    }
    file.Bind(1, readId)
        .Bind(2, LibraryText(directory))
        .Bind(3, LibraryText(hashed.path.back()))
        .Bind(4, hashed.digests.sha256)
        .Run();
  }
  Statement disk = database_.Prepare("SELECT disk_id FROM disk_read WHERE id = ?1");
  disk.Bind(1, readId);
  std::optional<std::int64_t> diskId;
  // For an unknown read the disk stays empty in the event.
  if (disk.Step()) diskId = disk.Integer(0);
  // The first count takes in the broken files: 10 files, one of them broken, reads "10 files
  // hashed, 1 broken".
  RecordEvent({diskId, readId, EventType::FixityMade, program, "made",
               ImageFixityWords(image) + ", " + std::to_string(files.size()) + " files hashed" +
                   (broken == 0 ? "" : ", " + std::to_string(broken) + " broken")});
  step.Commit();
}

std::vector<std::pair<std::string, std::string>> FixityRows(
    const std::optional<ImageDigests>& image) {
  std::vector<std::pair<std::string, std::string>> rows;
  if (!image) return rows;
  // The prefix keeps the two sets apart, giving three rows for a plain image and six where a
  // container was decoded.
  auto add = [&](const std::string& prefix, const Digests& digests) {
    rows.push_back({prefix + "md5", digests.md5});
    rows.push_back({prefix + "sha1", digests.sha1});
    rows.push_back({prefix + "sha256", digests.sha256});
  };
  add("", image->file);
  if (image->decoded) add("decoded ", *image->decoded);
  return rows;
}

// Opens no transaction of its own, so that the methods above can log within theirs. The time is
// that of the call, not of what is described.
void DiskLibrary::RecordEvent(const EventRecord& event) {
  database_
      .Prepare(
          "INSERT INTO event (disk_id, read_id, at, type, program, outcome, detail)"
          " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
      .Bind(1, event.diskId)
      .Bind(2, event.readId)
      .Bind(3, LibraryTimestamp(std::chrono::system_clock::now()))
      .Bind(4, std::string_view(EventWord(event.type)))
      .Bind(5, event.program)
      .Bind(6, event.outcome)
      .Bind(7, event.detail)
      .Run();
}

void DiskLibrary::RecordFileComment(std::int64_t readId, int row, const std::string& comment) {
  Transaction step(database_, Durability::Synced);
  database_.Prepare("UPDATE entry SET comment = ?3 WHERE read_id = ?1 AND row_number = ?2")
      .Bind(1, readId)
      .Bind(2, std::int64_t{row})
      .Bind(3, LibraryText(comment))
      .Run();
  // The event keeps the text as typed, so a comment replaced later can still be found in the log.
  RecordReadEvent(database_, readId, EventType::Comment, "typed",
                  "file row " + std::to_string(row) + ": " + LibraryText(comment));
  step.Commit();
}

void DiskLibrary::RecordDiskComment(std::int64_t readId, int line, const std::string& text) {
  Transaction step(database_, Durability::Synced);
  database_.Prepare("UPDATE disk_comment SET text = ?3 WHERE read_id = ?1 AND line = ?2")
      .Bind(1, readId)
      .Bind(2, std::int64_t{line})
      .Bind(3, LibraryText(text))
      .Run();
  RecordReadEvent(database_, readId, EventType::Comment, "typed",
                  "disk comment line " + std::to_string(line) + ": " + LibraryText(text));
  step.Commit();
}

std::int64_t DiskLibrary::RecordPrint(std::int64_t readId, const PrintRecord& print) {
  Transaction step(database_, Durability::Synced);
  database_
      .Prepare(
          "INSERT INTO print_job (read_id, printed_at, config_name, stock, format, copies,"
          " port_target, outcome) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")
      .Bind(1, readId)
      .Bind(2, print.printedAt)
      .Bind(3, LibraryText(print.configName))
      .Bind(4, std::int64_t{print.stock})
      .Bind(5, std::int64_t{print.format})
      .Bind(6, std::int64_t{print.copies})
      .Bind(7, print.portTarget)
      .Bind(8, std::string_view(OutcomeWord(print.outcome)))
      .Run();
  // Taken before the excluded rows go in, since those inserts would change the last id.
  const std::int64_t printId = database_.LastInsertId();
  Statement excluded =
      database_.Prepare("INSERT INTO print_excluded (print_id, row_number) VALUES (?1, ?2)");
  for (int row : print.excludedRows) excluded.Bind(1, printId).Bind(2, std::int64_t{row}).Run();
  RecordReadEvent(database_, readId, EventType::Print, OutcomeWord(print.outcome),
                  print.portTarget);
  step.Commit();
  return printId;
}

// Corrects the print's outcome and adds a second event, leaving RecordPrint's in the log.
void DiskLibrary::RecordPrintOutcome(std::int64_t printId, PrintOutcome outcome) {
  Transaction step(database_, Durability::Synced);
  database_.Prepare("UPDATE print_job SET outcome = ?2 WHERE id = ?1")
      .Bind(1, printId)
      .Bind(2, std::string_view(OutcomeWord(outcome)))
      .Run();
  Statement read = database_.Prepare("SELECT read_id, port_target FROM print_job WHERE id = ?1");
  read.Bind(1, printId);
  // The read and the port are looked up from the print itself; an unknown print id finds none, so
  // nothing is logged.
  if (read.Step()) {
    RecordReadEvent(database_, read.Integer(0), EventType::Print, OutcomeWord(outcome),
                    read.Text(1) + ": once the printer had the job");
  }
  step.Commit();
}

}  // namespace quillmark
