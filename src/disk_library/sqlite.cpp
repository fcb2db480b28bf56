#include "disk_library/sqlite.h"

namespace quillmark {
namespace {

constexpr int kBusyMilliseconds = 5000;

// Once a commit leaves this many pages (2 MB) in the write-ahead log, the log is folded into
// the file and emptied. A read of a floppy writes about a dozen; rebuilding the index of a
// page costs about half a microsecond at every start, and folding costs two syncs, some
// milliseconds: this many keeps both small beside the rest of a run.
constexpr int kLogPagesToFold = 512;

// A program that opens the file first reads the whole log again to rebuild its index of it,
// and that index forgets which pages were folded in before: SQLite's own folding therefore
// never starts the log over when each program makes a step or two, and every start reads
// more of it. Emptying the log here keeps it short; one program in about forty pays the two
// syncs that folding costs. Another program at work on the file leaves the log to a later
// commit rather than making the user wait.
int FoldLongLog(void* api, sqlite3* database, const char* name, int pages) {
  if (pages < kLogPagesToFold) return SQLITE_OK;
  const SqliteApi& sqlite = *static_cast<const SqliteApi*>(api);
  sqlite.busyTimeout(database, 0);
  const int status =
      sqlite.walCheckpointV2(database, name, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  sqlite.busyTimeout(database, kBusyMilliseconds);
  return status == SQLITE_BUSY ? SQLITE_OK : status;
}

// A path as a file: URI, which SQLite reads options after: the characters a URI gives a
// meaning of its own are escaped.
std::string FileUri(const std::string& path) {
  std::string uri = path.starts_with('/') ? "file://" : "file:";
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      constexpr char kHex[] = "0123456789ABCDEF";
      const auto byte = static_cast<unsigned char>(c);
      uri += {'%', kHex[byte >> 4], kHex[byte & 15]};
    } else {
      uri += c;
    }
  }
  return uri;
}

void Check(const SqliteApi& sqlite, sqlite3* database, int status) {
  if (status != SQLITE_OK) throw LibraryFault(sqlite.errmsg(database));
}

}  // namespace

Statement::Statement(SqliteApi& sqlite, sqlite3* database, std::string_view sql)
    : sqlite_(&sqlite), database_(database), statement_(nullptr, FinalizeStatement{&sqlite}) {
  sqlite3_stmt* statement = nullptr;
  int status =
      sqlite.prepareV2(database, sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
  statement_.reset(statement);
  Check(sqlite, database, status);
}

Statement& Statement::Bind(int index, std::int64_t value) {
  Check(*sqlite_, database_, sqlite_->bindInt64(statement_.get(), index, value));
  return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
  Check(*sqlite_, database_,
        sqlite_->bindText64(statement_.get(), index, text.data(), text.size(), SQLITE_TRANSIENT,
                            SQLITE_UTF8));
  return *this;
}

Statement& Statement::Bind(int index, std::optional<std::int64_t> value) {
  if (value) return Bind(index, *value);
  Check(*sqlite_, database_, sqlite_->bindNull(statement_.get(), index));
  return *this;
}

bool Statement::Step() {
  int status = sqlite_->step(statement_.get());
  if (status == SQLITE_ROW) return true;
  if (status == SQLITE_DONE) return false;
  throw LibraryFault(sqlite_->errmsg(database_));
}

void Statement::Run() {
  while (Step()) {
  }
  Reset();
}

void Statement::Reset() {
  sqlite_->reset(statement_.get());
  sqlite_->clearBindings(statement_.get());
}

std::int64_t Statement::Integer(int column) const {
  return sqlite_->columnInt64(statement_.get(), column);
}

std::optional<std::int64_t> Statement::OptionalInteger(int column) const {
  if (sqlite_->columnType(statement_.get(), column) == SQLITE_NULL) return std::nullopt;
  return Integer(column);
}

std::string Statement::Text(int column) const {
  const auto* text = sqlite_->columnText(statement_.get(), column);
  if (text == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite_->columnBytes(statement_.get(), column)));
}

Database::Database(SqliteApi& sqlite, const std::string& path, bool create)
    : Database(sqlite, path, SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0)) {}

Database Database::Unchanging(SqliteApi& sqlite, const std::string& path) {
  return Database(sqlite, FileUri(path) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
}

Database::Database(SqliteApi& sqlite, const std::string& name, int flags)
    : sqlite_(&sqlite), handle_(nullptr, CloseDatabase{&sqlite}) {
  sqlite3* database = nullptr;
  // One thread at a time uses a connection, so SQLite need not lock one around every call:
  // the locks cost a search with many hits a tenth of its time.
  int status = sqlite_->openV2(name.c_str(), &database, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  handle_.reset(database);
  if (status != SQLITE_OK) {
    throw LibraryFault(database ? sqlite_->errmsg(database) : sqlite_->errstr(status));
  }
  // Two programs may record into one library at once: one waits for the other's step.
  sqlite_->busyTimeout(database, kBusyMilliseconds);
  // Closing would fold the log into the file and sync both, every run, which costs far more
  // than the recording itself; FoldLongLog folds it in as it grows instead.
  sqlite_->dbConfig(database, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite_->walHook(database, FoldLongLog, sqlite_);
}

void Database::Execute(std::string_view sql) {
  while (!sql.empty()) {
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    Check(*sqlite_, handle_.get(),
          sqlite_->prepareV2(handle_.get(), sql.data(), static_cast<int>(sql.size()), &raw, &tail));
    if (raw == nullptr) break;  // only blanks or comments were left
    std::unique_ptr<sqlite3_stmt, FinalizeStatement> statement(raw, FinalizeStatement{sqlite_});
    int status;
    while ((status = sqlite_->step(raw)) == SQLITE_ROW) {
    }
    if (status != SQLITE_DONE) throw LibraryFault(sqlite_->errmsg(handle_.get()));
    sql.remove_prefix(static_cast<std::size_t>(tail - sql.data()));
  }
}

Transaction::Transaction(Database& database, Durability durability) : database_(database) {
  // How a commit reaches the medium is a setting of the connection, so each step gives it as
  // it begins. In a write-ahead log FULL syncs the log at every commit and NORMAL leaves it
  // to the next sync or fold; both keep every step whole across a crash or a kill -9. A sync
  // takes every earlier step of the log to the medium with it, so a comment never outlives
  // the read it belongs to.
  database_.Execute(durability == Durability::Synced ? "PRAGMA synchronous = FULL"
                                                     : "PRAGMA synchronous = NORMAL");
  database_.Execute("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
  if (!open_) return;
  try {
    database_.Execute("ROLLBACK");
  } catch (const LibraryFault&) {
    // SQLite has rolled back already when the step failed for a full disk or an I/O error.
  }
}

void Transaction::Commit() {
  database_.Execute("COMMIT");
  open_ = false;
}

}  // namespace quillmark
