#include "disk_library/schema.h"

#include <string>

namespace quillmark {
namespace {

// Each migration takes the schema from its index to the next version. Plain SQL only, so
// that another database could hold the same tables; the full-text tables are SQLite's own.
constexpr const char* kMigrations[] = {
    // Version 1: disks, their reads, the rows and comments of each read, the prints.
    R"sql(
CREATE TABLE disk (
  id INTEGER PRIMARY KEY,
  volume TEXT NOT NULL,
  serial INTEGER,
  fingerprint TEXT NOT NULL
);
CREATE INDEX disk_by_serial ON disk (serial, volume);
CREATE INDEX disk_by_fingerprint ON disk (fingerprint);
CREATE TABLE disk_read (
  id INTEGER PRIMARY KEY,
  disk_id INTEGER NOT NULL REFERENCES disk (id) ON DELETE CASCADE,
  read_at TEXT NOT NULL,
  drive TEXT NOT NULL,
  target TEXT NOT NULL,
  volume TEXT NOT NULL,
  read_date TEXT NOT NULL,
  serial INTEGER,
  total_bytes INTEGER NOT NULL,
  free_bytes INTEGER NOT NULL,
  files_read INTEGER NOT NULL
);
CREATE INDEX disk_read_by_disk ON disk_read (disk_id);
CREATE TABLE entry (
  id INTEGER PRIMARY KEY,
  read_id INTEGER NOT NULL REFERENCES disk_read (id) ON DELETE CASCADE,
  row_number INTEGER NOT NULL,
  name TEXT NOT NULL,
  size INTEGER NOT NULL,
  date INTEGER,
  time INTEGER NOT NULL,
  attributes INTEGER NOT NULL,
  comment TEXT NOT NULL DEFAULT '',
  UNIQUE (read_id, row_number)
);
CREATE TABLE disk_comment (
  id INTEGER PRIMARY KEY,
  read_id INTEGER NOT NULL REFERENCES disk_read (id) ON DELETE CASCADE,
  line INTEGER NOT NULL,
  text TEXT NOT NULL,
  UNIQUE (read_id, line)
);
CREATE TABLE print_job (
  id INTEGER PRIMARY KEY,
  read_id INTEGER NOT NULL REFERENCES disk_read (id) ON DELETE CASCADE,
  printed_at TEXT NOT NULL,
  config_name TEXT NOT NULL,
  stock INTEGER NOT NULL,
  format INTEGER NOT NULL,
  copies INTEGER NOT NULL,
  port_target TEXT NOT NULL
);
CREATE TABLE print_excluded (
  print_id INTEGER NOT NULL REFERENCES print_job (id) ON DELETE CASCADE,
  row_number INTEGER NOT NULL,
  PRIMARY KEY (print_id, row_number)
);
CREATE VIRTUAL TABLE entry_text USING fts5 (name, comment, content = 'entry', content_rowid = 'id');
CREATE TRIGGER entry_text_insert AFTER INSERT ON entry BEGIN
  INSERT INTO entry_text (rowid, name, comment) VALUES (new.id, new.name, new.comment);
END;
CREATE TRIGGER entry_text_delete AFTER DELETE ON entry BEGIN
  INSERT INTO entry_text (entry_text, rowid, name, comment)
    VALUES ('delete', old.id, old.name, old.comment);
END;
CREATE TRIGGER entry_text_update AFTER UPDATE ON entry BEGIN
  INSERT INTO entry_text (entry_text, rowid, name, comment)
    VALUES ('delete', old.id, old.name, old.comment);
  INSERT INTO entry_text (rowid, name, comment) VALUES (new.id, new.name, new.comment);
END;
CREATE VIRTUAL TABLE comment_text USING fts5 (text, content = 'disk_comment', content_rowid = 'id');
CREATE TRIGGER comment_text_insert AFTER INSERT ON disk_comment BEGIN
  INSERT INTO comment_text (rowid, text) VALUES (new.id, new.text);
END;
CREATE TRIGGER comment_text_delete AFTER DELETE ON disk_comment BEGIN
  INSERT INTO comment_text (comment_text, rowid, text) VALUES ('delete', old.id, old.text);
END;
CREATE TRIGGER comment_text_update AFTER UPDATE ON disk_comment BEGIN
  INSERT INTO comment_text (comment_text, rowid, text) VALUES ('delete', old.id, old.text);
  INSERT INTO comment_text (rowid, text) VALUES (new.id, new.text);
END;
)sql",
    // Version 2: the directory each row was listed in ("" for the root, GAMES\SAVES below).
    R"sql(
ALTER TABLE entry ADD COLUMN directory TEXT NOT NULL DEFAULT '';
)sql",
    // Version 3: the print jobs a spooler took and then ended without printing them.
    R"sql(
CREATE TABLE print_fault (
  id INTEGER PRIMARY KEY,
  noted_at TEXT NOT NULL,
  port_target TEXT NOT NULL,
  job TEXT NOT NULL,
  ended TEXT NOT NULL
);
)sql",
    // Version 4: a read's rows and disk comment lines enter the full-text indexes in one
    // statement each once they are all written (see DiskLibrary::RecordRead), not by a
    // trigger on every row: the index writes out what it holds at the end of each statement,
    // and a trigger per row made a segment of its own for every row.
    R"sql(
DROP TRIGGER entry_text_insert;
DROP TRIGGER comment_text_insert;
)sql",
    // Version 5: whether a read listed every directory of its disk, and how each print ended:
    // printed, abandoned before a byte was sent (the printer not ready), or failed on the way.
    // Reads and prints kept before were not told apart: they stay complete and printed.
    R"sql(
ALTER TABLE disk_read ADD COLUMN complete INTEGER NOT NULL DEFAULT 1 CHECK (complete IN (0, 1));
ALTER TABLE print_job ADD COLUMN outcome TEXT NOT NULL DEFAULT 'printed'
  CHECK (outcome IN ('printed', 'abandoned', 'failed'));
)sql",
    // Version 6: what a read holds beyond the label's rows, and what became of each disk.
    // - Each disk a stable identifier (a random UUID, as RFC 9562 version 4 makes it) and the
    //   accession number its keeper gives it.
    // - Each read every entry of its disk at every level, in the order it was listed, with
    //   its path in long names and its own long name (the VFAT long name, or the host's),
    //   and the SHA-256 of each file's bytes where they were hashed. Its full-text index holds
    //   only what the catalogue's index does not (in_text): a file beyond the catalogue's
    //   rows, or one whose long name is not its DOS name, so that a read of a disk the rows
    //   hold whole indexes each name once.
    // - A read that could not take the disk at all, with why: the disk is still recorded.
    // - The checksums of each read's image, by algorithm.
    // - What happened to each disk, when, by which program, and how it ended.
    // Reads kept before hold their catalogue rows only.
    R"sql(
ALTER TABLE disk ADD COLUMN uuid TEXT;
ALTER TABLE disk ADD COLUMN accession TEXT;
UPDATE disk SET uuid = lower(hex(randomblob(4)) || '-' || hex(randomblob(2)) || '-4' ||
  substr(hex(randomblob(2)), 2) || '-' || substr('89AB', 1 + (abs(random()) % 4), 1) ||
  substr(hex(randomblob(2)), 2) || '-' || hex(randomblob(6)));
CREATE UNIQUE INDEX disk_by_uuid ON disk (uuid);
ALTER TABLE disk_read ADD COLUMN failure TEXT;
CREATE TABLE listed_file (
  id INTEGER PRIMARY KEY,
  read_id INTEGER NOT NULL REFERENCES disk_read (id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  directory TEXT NOT NULL,
  name TEXT NOT NULL,
  long_path TEXT NOT NULL,
  long_name TEXT NOT NULL,
  size INTEGER NOT NULL,
  date INTEGER,
  time INTEGER NOT NULL,
  attributes INTEGER NOT NULL,
  sha256 TEXT,
  in_text INTEGER NOT NULL CHECK (in_text IN (0, 1)),
  UNIQUE (read_id, position)
);
CREATE INDEX listed_file_by_sha256 ON listed_file (sha256) WHERE sha256 IS NOT NULL;
CREATE VIRTUAL TABLE listed_text USING fts5 (name, long_name, content = 'listed_file',
  content_rowid = 'id');
CREATE TRIGGER listed_text_delete AFTER DELETE ON listed_file WHEN old.in_text = 1 BEGIN
  INSERT INTO listed_text (listed_text, rowid, name, long_name)
    VALUES ('delete', old.id, old.name, old.long_name);
END;
CREATE TABLE image_fixity (
  read_id INTEGER NOT NULL REFERENCES disk_read (id) ON DELETE CASCADE,
  algorithm TEXT NOT NULL,
  digest TEXT NOT NULL,
  PRIMARY KEY (read_id, algorithm)
);
CREATE TABLE event (
  id INTEGER PRIMARY KEY,
  disk_id INTEGER REFERENCES disk (id) ON DELETE SET NULL,
  read_id INTEGER REFERENCES disk_read (id) ON DELETE SET NULL,
  at TEXT NOT NULL,
  type TEXT NOT NULL CHECK (type IN ('read', 'fixity made', 'fixity verified', 'comment',
    'print', 'export', 'forget')),
  program TEXT NOT NULL,
  outcome TEXT NOT NULL,
  detail TEXT NOT NULL DEFAULT ''
);
CREATE INDEX event_by_disk ON event (disk_id);
)sql",
};
static_assert(std::size(kMigrations) == kNewestSchemaVersion);

// "QMLB" in the file's header: the file is a Quillmark disk library, whatever else opens it.
constexpr std::int64_t kApplicationId = 0x514D4C42;

// The tables every version of the schema has: an unmarked file that holds them was made by a
// Quillmark from before the mark.
constexpr char kOwnTables[] =
    "SELECT count(*) = 4 FROM sqlite_master WHERE type = 'table'"
    " AND name IN ('disk', 'disk_read', 'entry', 'disk_comment')";

std::int64_t Single(Database& database, const char* sql) {
  Statement value = database.Prepare(sql);
  return value.Step() ? value.Integer(0) : 0;
}

bool Marked(Database& database) {
  return Single(database, "PRAGMA application_id") == kApplicationId;
}

}  // namespace

int LibrarySchemaVersion(Database& database) {
  const std::int64_t id = Single(database, "PRAGMA application_id");
  if (id != 0 && id != kApplicationId) {
    throw LibraryFault("not a Quillmark disk library (application id " + std::to_string(id) + ")");
  }
  if (Single(database, "SELECT count(*) FROM sqlite_master") == 0) return 0;
  if (id == 0 && Single(database, kOwnTables) == 0) {
    throw LibraryFault("not a Quillmark disk library (it holds another program's tables)");
  }
  const std::int64_t version = Single(database, "PRAGMA user_version");
  if (version < 1 || version > kNewestSchemaVersion) {
    throw LibraryFault("unknown schema version " + std::to_string(version));
  }
  return static_cast<int>(version);
}

void MigrateLibrary(Database& database) {
  MigrateLibrary(database, kNewestSchemaVersion);
}

void MigrateLibrary(Database& database, int target) {
  // A file that cannot be written is read as it is; it is marked by the next program that
  // writes it.
  while (LibrarySchemaVersion(database) < target || (!Marked(database) && !database.ReadOnly())) {
    // Read again inside the step: another program may have migrated the file meanwhile.
    Transaction step(database, Durability::Synced);
    const int version = LibrarySchemaVersion(database);
    if (version < target) {
      database.Execute(kMigrations[version]);
      // A pragma takes no parameters; the numbers are our own.
      database.Execute("PRAGMA user_version = " + std::to_string(version + 1));
    }
    database.Execute("PRAGMA application_id = " + std::to_string(kApplicationId));
    step.Commit();
  }
}

}  // namespace quillmark
