#pragma once
#include <sqlite3.h>

#include <memory>
#include <stdexcept>

namespace quillmark {

// What SQLite said when a library step failed: the file is damaged, read-only, locked or
// full, or SQLite itself cannot be loaded. The library's service turns it into one line at
// exit and goes on without it.
class LibraryFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The SQLite functions the library uses, found in libsqlite3 when the library is first
// opened: a run that records nothing never loads it, so neither pays for its pages nor for
// its relocation at start-up. Unloaded when the owner goes, which must outlive every
// Database and Statement made with it.
class SqliteApi {
 public:
  // Loads libsqlite3. Throws LibraryFault where it or one of its functions is missing.
  SqliteApi();
  SqliteApi(const SqliteApi&) = delete;
  SqliteApi& operator=(const SqliteApi&) = delete;

  decltype(&sqlite3_open_v2) openV2 = nullptr;
  decltype(&sqlite3_close_v2) closeV2 = nullptr;
  decltype(&sqlite3_prepare_v2) prepareV2 = nullptr;
  decltype(&sqlite3_step) step = nullptr;
  decltype(&sqlite3_reset) reset = nullptr;
  decltype(&sqlite3_finalize) finalize = nullptr;
  decltype(&sqlite3_clear_bindings) clearBindings = nullptr;
  decltype(&sqlite3_bind_int64) bindInt64 = nullptr;
  decltype(&sqlite3_bind_text64) bindText64 = nullptr;
  decltype(&sqlite3_bind_null) bindNull = nullptr;
  decltype(&sqlite3_column_int64) columnInt64 = nullptr;
  decltype(&sqlite3_column_type) columnType = nullptr;
  decltype(&sqlite3_column_text) columnText = nullptr;
  decltype(&sqlite3_column_bytes) columnBytes = nullptr;
  decltype(&sqlite3_errmsg) errmsg = nullptr;
  decltype(&sqlite3_errstr) errstr = nullptr;
  decltype(&sqlite3_busy_timeout) busyTimeout = nullptr;
  decltype(&sqlite3_wal_hook) walHook = nullptr;
  decltype(&sqlite3_wal_checkpoint_v2) walCheckpointV2 = nullptr;
  decltype(&sqlite3_db_config) dbConfig = nullptr;
  decltype(&sqlite3_last_insert_rowid) lastInsertRowid = nullptr;
  decltype(&sqlite3_db_readonly) dbReadonly = nullptr;

 private:
  struct Unload {
    void operator()(void* handle) const;
  };
  template <typename Function>
  void Resolve(Function*& function, const char* name);

  std::unique_ptr<void, Unload> handle_;
};

}  // namespace quillmark
