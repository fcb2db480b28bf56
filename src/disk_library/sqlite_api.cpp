/*
 * Loads SQLite at run time and fills the function pointers through which statements and
 * connections call it. The constructor opens the library first, since each lookup needs its
 * handle, and the first failure throws, so a constructed object has every pointer set.
 */
#include "disk_library/sqlite_api.h"

#include <dlfcn.h>

#include <string>

namespace quillmark {
namespace {

// The run-time name of the library, as its package installs it.
constexpr char kSqliteLibrary[] = "libsqlite3.so.0";

std::string LoadError() {
  // dlerror clears its message on being read, so one call's result is kept.
  const char* error = dlerror();
  return error != nullptr ? error : "cannot load SQLite";
}

}  // namespace

void SqliteApi::Unload::operator()(void* handle) const {
  dlclose(handle);
}

// Function is deduced from the member, so the cast takes its signature from sqlite3.h; only the
// name string goes unchecked by the compiler.
template <typename Function>
void SqliteApi::Resolve(Function*& function, const char* name) {
  void* symbol = dlsym(handle_.get(), name);
  // Thrown from the constructor, this still unloads the library, as handle_ is already built.
  if (symbol == nullptr) throw LibraryFault(LoadError());
  function = reinterpret_cast<Function*>(symbol);
}

SqliteApi::SqliteApi() : handle_(dlopen(kSqliteLibrary, RTLD_NOW | RTLD_LOCAL)) {
  if (!handle_) throw LibraryFault(LoadError());
  Resolve(openV2, "sqlite3_open_v2");
  Resolve(closeV2, "sqlite3_close_v2");
  Resolve(prepareV2, "sqlite3_prepare_v2");
  Resolve(step, "sqlite3_step");
  Resolve(reset, "sqlite3_reset");
  Resolve(finalize, "sqlite3_finalize");
  Resolve(clearBindings, "sqlite3_clear_bindings");
  Resolve(bindInt64, "sqlite3_bind_int64");
  Resolve(bindText64, "sqlite3_bind_text64");
  Resolve(bindNull, "sqlite3_bind_null");
  Resolve(columnInt64, "sqlite3_column_int64");
  Resolve(columnType, "sqlite3_column_type");
  Resolve(columnText, "sqlite3_column_text");
  Resolve(columnBytes, "sqlite3_column_bytes");
  Resolve(errmsg, "sqlite3_errmsg");
  Resolve(errstr, "sqlite3_errstr");
  Resolve(busyTimeout, "sqlite3_busy_timeout");
  Resolve(walHook, "sqlite3_wal_hook");
  Resolve(walCheckpointV2, "sqlite3_wal_checkpoint_v2");
  Resolve(dbConfig, "sqlite3_db_config");
  Resolve(lastInsertRowid, "sqlite3_last_insert_rowid");
  Resolve(dbReadonly, "sqlite3_db_readonly");
}

}  // namespace quillmark
