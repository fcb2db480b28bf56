#pragma once
#include "library/sqlite.h"

namespace quillmark {

// Brings a library file to the newest schema, one migration per version after the one
// PRAGMA user_version records, each in its own transaction. Throws LibraryFault, also for a
// file written by a newer Quillmark than this one.
void MigrateLibrary(Database& database);

// The same up to schema `version` only (1 to the newest), as an older Quillmark left a file.
void MigrateLibrary(Database& database, int version);

}  // namespace quillmark
