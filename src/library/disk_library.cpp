#include "library/disk_library.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <thread>

#include "library/library_text.h"
#include "library/schema.h"
#include "platform/machine/host_fd.h"
#include "platform/machine/private_folders.h"

namespace quillmark {
namespace {

// Makes the file, and the folders it is in, with no access for others before SQLite opens
// it, whatever the umask: it names every disk and holds every comment typed.
const std::string& CreatePrivately(const std::string& path) {
  CreatePrivateFolders(std::filesystem::path(path).parent_path().string());
  HostFd file(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (file) ::fchmod(file.get(), 0600);
  return path;
}

// SQLite gives the log and the index it keeps beside the file the file's own mode, which the
// user may have opened to others; they hold what the file holds.
void KeepCompanionsPrivate(const std::string& path) {
  for (const char* companion : {"-wal", "-shm"}) ::chmod((path + companion).c_str(), 0600);
}

// A file in a folder nobody may write to, with no log beside it, can only be read as a file
// nobody changes: SQLite cannot make the index of the log it would otherwise need.
bool InUnwritableFolder(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  if (folder.empty()) folder = ".";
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
  constexpr int kAttempts = 200;
  for (int attempt = 1;; ++attempt) {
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

Database OpenDatabase(SqliteApi& sqlite, const std::string& path, DiskLibrary::Access access) {
  const bool create = access == DiskLibrary::Access::CreateAndWrite;
  if (!create && InUnwritableFolder(path)) {
    Database database = Database::Unchanging(sqlite, path);
    MigrateLibrary(database);
    return database;
  }
  Database database(sqlite, create ? CreatePrivately(path) : path, create);
  database.Execute("PRAGMA foreign_keys = ON");
  // Only a file found to be a library is changed in any way, its journal mode included.
  LibrarySchemaVersion(database);
  if (create) UseWriteAheadLog(database);
  MigrateLibrary(database);
  KeepCompanionsPrivate(path);
  return database;
}

void Fold(std::uint64_t& hash, std::string_view bytes) {
  for (char c : bytes) {
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 0x100000001B3;  // FNV-1a, 64 bits
  }
  hash ^= 0xFF;  // ends each field, so that fields cannot run into one another
  hash *= 0x100000001B3;
}

std::optional<std::int64_t> SerialOf(const ReadSource& source) {
  if (source.serial) return *source.serial;
  return std::nullopt;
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
      .Bind(4, source.target)
      .Bind(5, LibraryText(disk.volume))
      .Bind(6, LibraryText(disk.readDate))
      .Bind(7, SerialOf(source))
      .Bind(8, std::int64_t{disk.totalBytes})
      .Bind(9, std::int64_t{disk.freeBytes})
      .Bind(10, std::int64_t{disk.filesRead})
      .Bind(11, std::int64_t{catalogue.complete ? 1 : 0})
      .Run();
  return database.LastInsertId();
}

void InsertRows(Database& database, std::int64_t readId, const Catalogue& catalogue) {
  Statement row = database.Prepare(
      "INSERT INTO entry (read_id, row_number, name, size, date, time, attributes, comment,"
      " directory) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
  for (int number = 1; number <= catalogue.count; ++number) {
    const FileEntry& entry = catalogue.row(number);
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
}

}  // namespace

bool IsLibraryFile(const std::string& library, const std::string& file) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path named = fs::weakly_canonical(file, error);
  for (const char* companion : {"", "-wal", "-shm", "-journal"}) {
    const fs::path own = fs::weakly_canonical(library + companion, error);
    if (named == own || fs::equivalent(file, own, error)) return true;
  }
  return false;
}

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

std::string LibraryTimestamp(std::chrono::system_clock::time_point moment) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
  std::tm utc{};
  ::gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::string ListingFingerprint(const Catalogue& catalogue) {
  std::uint64_t hash = 0xCBF29CE484222325;
  for (int row = 1; row <= catalogue.count; ++row) {
    const FileEntry& entry = catalogue.row(row);
    Fold(hash, entry.name);
    Fold(hash, std::to_string(entry.size) + " " + std::to_string(entry.date.value_or(0)) + " " +
                   std::to_string(entry.time) + " " + std::to_string(entry.attributes.bits));
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

DiskLibrary::DiskLibrary(SqliteApi& sqlite, const std::string& path, Access access)
    : database_(OpenDatabase(sqlite, path, access)) {}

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
  database_.Prepare("INSERT INTO disk (volume, serial, fingerprint) VALUES (?1, ?2, ?3)")
      .Bind(1, volume)
      .Bind(2, serial)
      .Bind(3, fingerprint)
      .Run();
  return database_.LastInsertId();
}

std::int64_t DiskLibrary::RecordRead(const ReadSource& source, const Catalogue& catalogue) {
  // Reading the disk again gives back a read that a power cut takes: it costs no sync.
  Transaction step(database_, Durability::Cached);
  const std::int64_t readId = InsertRead(database_, DiskOf(source, catalogue), source, catalogue);
  InsertRows(database_, readId, catalogue);
  InsertDiskComments(database_, readId, catalogue.disk);
  IndexRead(database_, readId);
  step.Commit();
  return readId;
}

void DiskLibrary::RecordFileComment(std::int64_t readId, int row, const std::string& comment) {
  Transaction step(database_, Durability::Synced);
  database_.Prepare("UPDATE entry SET comment = ?3 WHERE read_id = ?1 AND row_number = ?2")
      .Bind(1, readId)
      .Bind(2, std::int64_t{row})
      .Bind(3, LibraryText(comment))
      .Run();
  step.Commit();
}

void DiskLibrary::RecordDiskComment(std::int64_t readId, int line, const std::string& text) {
  Transaction step(database_, Durability::Synced);
  database_.Prepare("UPDATE disk_comment SET text = ?3 WHERE read_id = ?1 AND line = ?2")
      .Bind(1, readId)
      .Bind(2, std::int64_t{line})
      .Bind(3, LibraryText(text))
      .Run();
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
  const std::int64_t printId = database_.LastInsertId();
  Statement excluded =
      database_.Prepare("INSERT INTO print_excluded (print_id, row_number) VALUES (?1, ?2)");
  for (int row : print.excludedRows) excluded.Bind(1, printId).Bind(2, std::int64_t{row}).Run();
  step.Commit();
  return printId;
}

void DiskLibrary::RecordPrintOutcome(std::int64_t printId, PrintOutcome outcome) {
  Transaction step(database_, Durability::Synced);
  database_.Prepare("UPDATE print_job SET outcome = ?2 WHERE id = ?1")
      .Bind(1, printId)
      .Bind(2, std::string_view(OutcomeWord(outcome)))
      .Run();
  step.Commit();
}

}  // namespace quillmark
