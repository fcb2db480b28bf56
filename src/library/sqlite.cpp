#include "library/sqlite.h"

namespace quillmark {
namespace {

constexpr int kBusyMilliseconds = 5000;

void Check(sqlite3* database, int status) {
  if (status != SQLITE_OK) throw LibraryFault(sqlite3_errmsg(database));
}

}  // namespace

Statement::Statement(sqlite3* database, std::string_view sql) : database_(database) {
  sqlite3_stmt* statement = nullptr;
  int status =
      sqlite3_prepare_v2(database, sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
  statement_.reset(statement);
  Check(database, status);
}

Statement& Statement::Bind(int index, std::int64_t value) {
  Check(database_, sqlite3_bind_int64(statement_.get(), index, value));
  return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
  Check(database_, sqlite3_bind_text64(statement_.get(), index, text.data(), text.size(),
                                       SQLITE_TRANSIENT, SQLITE_UTF8));
  return *this;
}

Statement& Statement::Bind(int index, std::optional<std::int64_t> value) {
  if (value) return Bind(index, *value);
  Check(database_, sqlite3_bind_null(statement_.get(), index));
  return *this;
}

bool Statement::Step() {
  int status = sqlite3_step(statement_.get());
  if (status == SQLITE_ROW) return true;
  if (status == SQLITE_DONE) return false;
  throw LibraryFault(sqlite3_errmsg(database_));
}

void Statement::Run() {
  while (Step()) {
  }
  Reset();
}

void Statement::Reset() {
  sqlite3_reset(statement_.get());
  sqlite3_clear_bindings(statement_.get());
}

std::int64_t Statement::Integer(int column) const {
  return sqlite3_column_int64(statement_.get(), column);
}

std::optional<std::int64_t> Statement::OptionalInteger(int column) const {
  if (sqlite3_column_type(statement_.get(), column) == SQLITE_NULL) return std::nullopt;
  return Integer(column);
}

std::string Statement::Text(int column) const {
  const auto* text = sqlite3_column_text(statement_.get(), column);
  if (text == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_column_bytes(statement_.get(), column)));
}

Database::Database(const std::string& path, bool create) {
  sqlite3* database = nullptr;
  int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
  int status = sqlite3_open_v2(path.c_str(), &database, flags, nullptr);
  handle_.reset(database);
  if (status != SQLITE_OK) {
    throw LibraryFault(database ? sqlite3_errmsg(database) : sqlite3_errstr(status));
  }
  // Two programs may record into one library at once: one waits for the other's step.
  sqlite3_busy_timeout(database, kBusyMilliseconds);
  // Closing would fold the journal into the file and sync both, every run, which costs far
  // more than the recording itself; SQLite folds it in as it grows instead. Every commit is
  // synced all the same.
  sqlite3_db_config(database, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

void Database::Execute(std::string_view sql) {
  while (!sql.empty()) {
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    Check(handle_.get(),
          sqlite3_prepare_v2(handle_.get(), sql.data(), static_cast<int>(sql.size()), &raw, &tail));
    if (raw == nullptr) break;  // only blanks or comments were left
    std::unique_ptr<sqlite3_stmt, FinalizeStatement> statement(raw);
    int status;
    while ((status = sqlite3_step(raw)) == SQLITE_ROW) {
    }
    if (status != SQLITE_DONE) throw LibraryFault(sqlite3_errmsg(handle_.get()));
    sql.remove_prefix(static_cast<std::size_t>(tail - sql.data()));
  }
}

Transaction::Transaction(Database& database) : database_(database) {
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
