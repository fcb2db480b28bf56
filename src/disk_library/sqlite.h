#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "disk_library/sqlite_api.h"

namespace quillmark {

struct FinalizeStatement {
  SqliteApi* sqlite;
  void operator()(sqlite3_stmt* statement) const { sqlite->finalize(statement); }
};
struct CloseDatabase {
  SqliteApi* sqlite;
  void operator()(sqlite3* database) const { sqlite->closeV2(database); }
};

// One prepared statement. Values from disks and users are bound to its parameters, never
// written into its text. Throws LibraryFault where SQLite reports an error.
class Statement {
 public:
  Statement(SqliteApi& sqlite, sqlite3* database, std::string_view sql);

  Statement& Bind(int index, std::int64_t value);
  Statement& Bind(int index, std::string_view text);
  Statement& Bind(int index, std::optional<std::int64_t> value);
  // Steps once: true while a row is there to read.
  bool Step();
  // Steps through a statement that returns no rows.
  void Run();
  void Reset();

  std::int64_t Integer(int column) const;
  std::optional<std::int64_t> OptionalInteger(int column) const;
  std::string Text(int column) const;

 private:
  SqliteApi* sqlite_;
  sqlite3* database_;
  std::unique_ptr<sqlite3_stmt, FinalizeStatement> statement_;
};

// An open SQLite file, closed when the owner goes. It, and every Statement made with it, is
// used by one thread at a time (it may pass from one thread to another between uses).
class Database {
 public:
  // Opens `path` through `sqlite`, creating it when `create` is set. Throws LibraryFault.
  Database(SqliteApi& sqlite, const std::string& path, bool create);
  // Opens `path` only to read it, as a file nobody changes while it is open: what a file in a
  // folder nobody may write to is, since no program can make the log a change needs there.
  static Database Unchanging(SqliteApi& sqlite, const std::string& path);

  Statement Prepare(std::string_view sql) { return Statement(*sqlite_, handle_.get(), sql); }
  // Runs each statement of a fixed text of our own in turn (the schema, a pragma).
  void Execute(std::string_view sql);
  std::int64_t LastInsertId() const { return sqlite_->lastInsertRowid(handle_.get()); }
  // True when SQLite opened the file for reading only.
  bool ReadOnly() const { return sqlite_->dbReadonly(handle_.get(), "main") == 1; }

 private:
  Database(SqliteApi& sqlite, const std::string& name, int flags);

  SqliteApi* sqlite_;
  std::unique_ptr<sqlite3, CloseDatabase> handle_;
};

// What a committed step must outlive. Every step is whole or absent after a crash, a kill -9
// or a power cut (the write-ahead log sees to that); they differ in whether a power cut may
// take back the newest ones.
enum class Durability {
  // On the medium when Commit returns: what the user typed or chose, which nobody can give
  // the library again.
  Synced,
  // Left in the operating system's cache to reach the medium with the next Synced step or
  // checkpoint: what a disk holds, which reading the disk again gives back.
  Cached,
};

// One recorded step: committed by Commit, rolled back when it goes without, so that a step
// that fails half-way leaves nothing of itself behind.
class Transaction {
 public:
  Transaction(Database& database, Durability durability);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit();

 private:
  Database& database_;
  bool open_ = true;
};

}  // namespace quillmark
