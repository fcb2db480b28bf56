#pragma once
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quillmark {

struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
struct CloseDatabase {
  void operator()(sqlite3* database) const { sqlite3_close_v2(database); }
};

// What SQLite said when a library step failed: the file is damaged, read-only, locked or
// full. The library's service turns it into one line at exit and goes on without it.
class LibraryFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One prepared statement. Values from disks and users are bound to its parameters, never
// written into its text. Throws LibraryFault where SQLite reports an error.
class Statement {
 public:
  Statement(sqlite3* database, std::string_view sql);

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
  sqlite3* database_;
  std::unique_ptr<sqlite3_stmt, FinalizeStatement> statement_;
};

// An open SQLite file, closed when the owner goes.
class Database {
 public:
  // Opens `path`, creating it when `create` is set. Throws LibraryFault.
  Database(const std::string& path, bool create);

  Statement Prepare(std::string_view sql) { return Statement(handle_.get(), sql); }
  // Runs each statement of a fixed text of our own in turn (the schema, a pragma).
  void Execute(std::string_view sql);
  std::int64_t LastInsertId() const { return sqlite3_last_insert_rowid(handle_.get()); }

 private:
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
