#pragma once
#include "disk_library/sqlite.h"

namespace quillmark {

// The schema version this program writes.
constexpr int kNewestSchemaVersion = 6;

// The schema version of a library file, 0 for a file that holds nothing yet. Throws
// LibraryFault for another program's file ("not a Quillmark disk library (...)") and for a
// schema version this program does not know ("unknown schema version N": negative, 0 beside
// tables, or newer than kNewestSchemaVersion). A library an older Quillmark left without
// its mark (PRAGMA application_id) is recognised by its tables.
int LibrarySchemaVersion(Database& database);

// Brings a library file to the newest schema, one migration per version after the one
// PRAGMA user_version records, each in its own transaction, and marks it as a Quillmark
// library (PRAGMA application_id) where it can be written. An empty file becomes a new
// library. Throws LibraryFault, also where LibrarySchemaVersion does, leaving the file as it
// is.
void MigrateLibrary(Database& database);

// The same up to schema `version` only (1 to the newest), as an older Quillmark left a file.
void MigrateLibrary(Database& database, int version);

}  // namespace quillmark
