#include "disk_library/disk_library.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "counted_syncs.h"
#include "disk_library/library_queries.h"
#include "disk_library/library_text.h"
#include "disk_library/schema.h"
#include "library_test_support.h"

namespace quillmark {
namespace {

using testing::CountedSyncs;
using testing::LibraryScratch;
using testing::SmallCatalogue;

std::int64_t Count(Database& database, const char* table) {
  Statement count = database.Prepare(std::string("SELECT count(*) FROM ") + table);
  count.Step();
  return count.Integer(0);
}

std::string Pragma(Database& database, const char* name) {
  Statement pragma = database.Prepare(std::string("PRAGMA ") + name);
  pragma.Step();
  return pragma.Text(0);
}

TEST(DiskLibrary, CreatesAPrivateWalFileAtTheNewestSchema) {
  SqliteApi sqlite;
  const std::string path = LibraryScratch() + "/new/folder/library.sqlite";
  DiskLibrary library(sqlite, path, DiskLibrary::Access::CreateAndWrite);
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_EQ(Pragma(library.database(), "journal_mode"), "wal");
  EXPECT_EQ(Pragma(library.database(), "user_version"), std::to_string(kNewestSchemaVersion));
}

TEST(DiskLibrary, RefusesAFileOfANewerSchema) {
  SqliteApi sqlite;
  const std::string path = LibraryScratch() + "/library.sqlite";
  {
    DiskLibrary(sqlite, path, DiskLibrary::Access::CreateAndWrite)
        .database()
        .Execute("PRAGMA user_version = 9");
  }
  EXPECT_THROW(DiskLibrary(sqlite, path, DiskLibrary::Access::CreateAndWrite), LibraryFault);
}

// Only a version this program wrote itself is migrated; any other number (negative, zero
// beside tables, beyond the newest) leaves the file untouched and says which it is.
TEST(DiskLibrary, OpensOnlyTheSchemaVersionsItKnows) {
  SqliteApi sqlite;
  const int newest = kNewestSchemaVersion;
  std::vector<int> versions = {INT_MIN, -16, -11, -8, -5, -1, 0, newest + 1, INT_MAX};
  for (int known = 1; known <= newest; ++known) versions.push_back(known);
  for (int version : versions) {
    SCOPED_TRACE(version);
    const bool known = version >= 1 && version <= newest;
    const std::string path = LibraryScratch() + "/" + std::to_string(version) + ".sqlite";
    {
      Database file(sqlite, path, true);
      MigrateLibrary(file, known ? version : newest);
      file.Execute("PRAGMA user_version = " + std::to_string(version));
    }
    for (auto access : {DiskLibrary::Access::ReadExisting, DiskLibrary::Access::CreateAndWrite}) {
      try {
        DiskLibrary library(sqlite, path, access);
        EXPECT_TRUE(known);
        EXPECT_EQ(Pragma(library.database(), "user_version"), std::to_string(newest));
      } catch (const LibraryFault& fault) {
        EXPECT_FALSE(known);
        EXPECT_STREQ(fault.what(), ("unknown schema version " + std::to_string(version)).c_str());
      }
    }
    Database after(sqlite, path, false);
    EXPECT_EQ(Pragma(after, "user_version"), std::to_string(known ? newest : version));
  }
}

std::int64_t ApplicationId(Database& database) {
  Statement id = database.Prepare("PRAGMA application_id");
  id.Step();
  return id.Integer(0);
}

// A file of another program's, with tables or only its own mark, is left exactly as it is;
// files of ours are marked as ours, those an earlier Quillmark left unmarked as well.
TEST(DiskLibrary, OpensOnlyItsOwnFiles) {
  SqliteApi sqlite;
  const std::string dir = LibraryScratch();
  struct Case {
    const char* name;
    const char* made;  // the SQL that made the file
    bool opens;
  };
  const Case cases[] = {
      {"another program's tables", "CREATE TABLE note (id INTEGER PRIMARY KEY, text TEXT)", false},
      {"another program's tables at a version of ours",
       "CREATE TABLE note (text TEXT); PRAGMA user_version = 2", false},
      {"another program's mark", "PRAGMA application_id = 1234", false},
      {"an empty file", "", true},
      {"our mark without tables", "PRAGMA application_id = 1364020290", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir + "/" + std::to_string(&c - cases) + ".sqlite";
    {
      Database made(sqlite, path, true);
      made.Execute(c.made);
    }
    try {
      DiskLibrary library(sqlite, path, DiskLibrary::Access::CreateAndWrite);
      EXPECT_TRUE(c.opens);
      EXPECT_EQ(ApplicationId(library.database()), 0x514D4C42);  // "QMLB"
      library.RecordRead({"t", 'A', "/img", 7}, SmallCatalogue("A", 1));
    } catch (const LibraryFault& fault) {
      EXPECT_FALSE(c.opens) << fault.what();
      EXPECT_EQ(std::string(fault.what()).rfind("not a Quillmark disk library", 0), 0u)
          << fault.what();
      Database after(sqlite, path, false);
      Statement objects = after.Prepare("SELECT group_concat(name) FROM sqlite_master");
      objects.Step();
      EXPECT_EQ(objects.Text(0),
                std::string(c.made).find("note") != std::string::npos ? "note" : "");
    }
  }
  // A library an earlier Quillmark made carries no mark: it opens, keeps its reads, and is
  // marked.
  const std::string old = dir + "/old.sqlite";
  {
    DiskLibrary made(sqlite, old, DiskLibrary::Access::CreateAndWrite);
    made.RecordRead({"t", 'A', "/img", 7}, SmallCatalogue("OLD", 2));
    made.database().Execute("PRAGMA application_id = 0");
  }
  DiskLibrary library(sqlite, old, DiskLibrary::Access::ReadExisting);
  EXPECT_EQ(ApplicationId(library.database()), 0x514D4C42);
  EXPECT_EQ(Count(library.database(), "entry"), 2);
}

// The folders made for the library and every file SQLite keeps there are the user's alone,
// whatever the umask lets through.
TEST(DiskLibrary, MakesItsFoldersAndFilesPrivate) {
  SqliteApi sqlite;
  for (mode_t mask : {0000, 0022, 0277}) {
    SCOPED_TRACE(mask);
    const std::string top = LibraryScratch() + "/" + std::to_string(mask);
    const std::string path = top + "/made/library.sqlite";
    const mode_t before = ::umask(mask);
    {
      DiskLibrary library(sqlite, path, DiskLibrary::Access::CreateAndWrite);
      library.RecordRead({"t", 'A', "/img", 7}, SmallCatalogue("A", 1));
      for (const std::string& file : {path, path + "-wal", path + "-shm"}) {
        struct stat status {};
        ASSERT_EQ(::stat(file.c_str(), &status), 0) << file;
        EXPECT_EQ(status.st_mode & 0777, 0600u) << file;
      }
    }
    ::umask(before);
    for (const std::string& folder : {top, top + "/made"}) {
      struct stat status {};
      ASSERT_EQ(::stat(folder.c_str(), &status), 0);
      EXPECT_EQ(status.st_mode & 0777, 0700u) << folder;
    }
  }
  // Files beside a library the user made readable to others are private all the same.
  const std::string shared = LibraryScratch() + "/shared.sqlite";
  {
    DiskLibrary made(sqlite, shared, DiskLibrary::Access::CreateAndWrite);
    made.database().Execute("PRAGMA wal_checkpoint(TRUNCATE)");
  }
  std::filesystem::remove(shared + "-wal");
  std::filesystem::remove(shared + "-shm");
  ::chmod(shared.c_str(), 0644);
  DiskLibrary library(sqlite, shared, DiskLibrary::Access::CreateAndWrite);
  library.RecordRead({"t", 'A', "/img", 7}, SmallCatalogue("A", 1));
  for (const std::string& file : {shared + "-wal", shared + "-shm"}) {
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0) << file;
    EXPECT_EQ(status.st_mode & 0777, 0600u) << file;
  }
}

TEST(DiskLibrary, AReadOfAMissingFileCreatesNothing) {
  SqliteApi sqlite;
  const std::string path = LibraryScratch() + "/library.sqlite";
  EXPECT_THROW(DiskLibrary(sqlite, path, DiskLibrary::Access::ReadExisting), LibraryFault);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(DiskLibrary, RecordsTheReadAndItsRowsAsGiven) {
  SqliteApi sqlite;
  DiskLibrary library(sqlite, LibraryScratch() + "/library.sqlite",
                      DiskLibrary::Access::CreateAndWrite);
  Catalogue catalogue = SmallCatalogue("WORK", 3);
  catalogue.row(2).date.reset();
  catalogue.row(3).comment = "kept";
  catalogue.row(3).directory =
      "GAMES\\\x81"
      "BER";
  catalogue.disk.diskComments[4] = "fifth";
  std::int64_t read =
      library.RecordRead({"2026-12-21T01:40:00Z", 'A', "/tmp/a.img", 0x1234ABCD}, catalogue);
  Statement facts = library.database().Prepare(
      "SELECT read_at, drive, target, volume, serial, total_bytes, free_bytes, files_read,"
      " read_date FROM disk_read WHERE id = ?1");
  facts.Bind(1, read);
  ASSERT_TRUE(facts.Step());
  EXPECT_EQ(facts.Text(0), "2026-12-21T01:40:00Z");
  EXPECT_EQ(facts.Text(1), "A");
  EXPECT_EQ(facts.Text(2), "/tmp/a.img");
  EXPECT_EQ(facts.Text(3), "WORK");
  EXPECT_EQ(facts.Integer(4), 0x1234ABCD);
  EXPECT_EQ(facts.Integer(5), 1457664);
  EXPECT_EQ(facts.Integer(6), 1000000);
  EXPECT_EQ(facts.Integer(7), 3);
  EXPECT_EQ(facts.Text(8), "12/20/2026");

  Statement rows = library.database().Prepare(
      "SELECT row_number, name, size, date, time, attributes, comment, directory FROM entry"
      " ORDER BY row_number");
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(rows.Step());
    EXPECT_EQ(rows.Integer(0), n);
    EXPECT_EQ(rows.Text(1), catalogue.row(n).name);
    EXPECT_EQ(rows.Integer(2), n);
    EXPECT_EQ(rows.OptionalInteger(3), n == 2 ? std::nullopt : std::optional<std::int64_t>(0x5A21));
    EXPECT_EQ(rows.Integer(4), 0x6000);
    EXPECT_EQ(rows.Integer(5), 0x20);
    EXPECT_EQ(rows.Text(6), n == 3 ? "kept" : "");
    EXPECT_EQ(rows.Text(7), n == 3 ? "GAMES\\\xC3\xBC"
                                     "BER"
                                   : "");
  }
  EXPECT_FALSE(rows.Step());
  Statement line = library.database().Prepare("SELECT text FROM disk_comment WHERE line = 5");
  ASSERT_TRUE(line.Step());
  EXPECT_EQ(line.Text(0), "fifth");
}

// A file an older Quillmark left at schema 1, with a read in it, is brought forward in place:
// its rows stay, in the root, and a new read keeps its directories.
TEST(DiskLibrary, MigratesAVersionOneFileInPlace) {
  SqliteApi sqlite;
  const std::string path = LibraryScratch() + "/library.sqlite";
  {
    Database old(sqlite, path, true);
    MigrateLibrary(old, 1);
    old.Execute(
        "INSERT INTO disk (id, volume, serial, fingerprint) VALUES (1, 'OLD', NULL, 'f');"
        "INSERT INTO disk_read (id, disk_id, read_at, drive, target, volume, read_date,"
        " total_bytes, free_bytes, files_read) VALUES (1, 1, 't', 'A', '/img', 'OLD',"
        " '12/20/2026', 1457664, 1000000, 1);"
        "INSERT INTO entry (read_id, row_number, name, size, date, time, attributes, comment)"
        " VALUES (1, 1, 'OLD.TXT     ', 5, 1, 2, 32, 'old comment');");
    EXPECT_EQ(Pragma(old, "user_version"), "1");
    EXPECT_THROW(old.Prepare("SELECT directory FROM entry"), LibraryFault);
  }
  DiskLibrary library(sqlite, path, DiskLibrary::Access::CreateAndWrite);
  EXPECT_EQ(Pragma(library.database(), "user_version"), std::to_string(kNewestSchemaVersion));
  const RecordedRead old = ReadOfDisk(library.database(), 1);
  ASSERT_EQ(old.catalogue.count, 1);
  EXPECT_EQ(old.catalogue.row(1).name, "OLD.TXT     ");
  EXPECT_EQ(old.catalogue.row(1).comment, "old comment");
  EXPECT_EQ(old.catalogue.row(1).directory, "");

  Catalogue catalogue = SmallCatalogue("NEW", 2);
  catalogue.row(2).directory = "GAMES\\SAVES";
  library.RecordRead({"t2", 'A', "/img2", 7}, catalogue);
  const RecordedRead read =
      ReadOfDisk(library.database(), FindDisks(library.database(), "NEW").at(0));
  EXPECT_EQ(read.catalogue.row(1).directory, "");
  EXPECT_EQ(read.catalogue.row(2).directory, "GAMES\\SAVES");
  // The full-text index holds the rows of both schemas: the old one's, which its triggers
  // put there, and the new read's, which the read puts there itself.
  const std::vector<SearchHit> oldHits = Search(library.database(), "old");
  ASSERT_EQ(oldHits.size(), 1u);
  EXPECT_EQ(oldHits[0].text, "old comment");
  EXPECT_EQ(Search(library.database(), "FILE2.TXT").at(0).volume, "NEW");
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Makes the library file at `path` from an sqlite3 .dump of one an older Quillmark wrote, at
// schema `version`.
void RestoreDump(SqliteApi& sqlite, const std::string& path, const char* dump,
                 const char* version) {
  Database old(sqlite, path, true);
  old.Execute(FileText(dump));
  EXPECT_EQ(Pragma(old, "user_version"), version);
}

// A file Quillmark wrote at schema 4 (two reads of one disk, comments typed on each, two
// prints) is brought to the newest schema in place: its reads count as complete and its prints as
// printed, as nothing told them apart then, and every comment it holds is shown with the
// read the commands take, searched and kept in the full-text index.
TEST(DiskLibrary, MigratesASchemaFourFileItsCommentsAndPrintsKept) {
  SqliteApi sqlite;
  const std::string path = LibraryScratch() + "/library.sqlite";
  RestoreDump(sqlite, path, QM_SOURCE_DIR "/tests/disk_library/schema4_library.sql", "4");
  DiskLibrary library(sqlite, path, DiskLibrary::Access::CreateAndWrite);
  Database& database = library.database();
  EXPECT_EQ(Pragma(database, "user_version"), std::to_string(kNewestSchemaVersion));
  EXPECT_EQ(Pragma(database, "integrity_check"), "ok");
  EXPECT_NO_THROW(
      database.Execute("INSERT INTO entry_text (entry_text) VALUES ('integrity-check');"
                       "INSERT INTO comment_text (comment_text) VALUES ('integrity-check')"));
  const std::vector<DiskSummary> disks = ListDisks(database);
  ASSERT_EQ(disks.size(), 1u);
  EXPECT_TRUE(disks[0].complete);
  EXPECT_EQ(disks[0].reads, 2);
  EXPECT_EQ(PrintsOfDisk(database, disks[0].id).printed, 2);

  const RecordedRead read = ReadOfDisk(database, disks[0].id);
  EXPECT_EQ(read.id, 2);
  EXPECT_TRUE(read.catalogue.complete);
  struct Row {
    int row;
    const char* comment;
    bool carried;  // typed on the first read
  };
  for (const Row& row :
       {Row{1, "alpha on the first read", true}, Row{2, "beta on the second read", false},
        Row{3, "", false}, Row{4, "notes on the first read", true}}) {
    SCOPED_TRACE(row.row);
    EXPECT_EQ(read.catalogue.row(row.row).comment, row.comment);
    EXPECT_EQ(read.commentFrom.at(row.row - 1).empty(), !row.carried);
  }
  EXPECT_EQ(read.catalogue.disk.diskComments[0], "disk line of the first read");
  EXPECT_FALSE(read.diskCommentFrom[0].empty());
  EXPECT_FALSE(read.newerPartial);
  // Each file and text once a disk, however many reads hold it.
  EXPECT_EQ(Search(database, "first read").size(), 3u);
  // The three files each with the comment it had on each read: none, then one.
  EXPECT_EQ(Search(database, "*.TXT").size(), 6u);

  // A partial read after them is kept as one, and takes the place of neither.
  Catalogue partial = SmallCatalogue("OLDDISK", 1);
  partial.complete = false;
  library.RecordRead({"t3", 'A', "/img", read.source.serial}, partial);
  EXPECT_EQ(ReadOfDisk(database, disks[0].id).id, 2);
  EXPECT_EQ(ReadOfDisk(database, disks[0].id).newerPartial, "t3");
  const RecordedRead newest = ReadOfDisk(database, disks[0].id, ReadChoice::Newest);
  EXPECT_EQ(newest.id, 3);
  EXPECT_FALSE(newest.catalogue.complete);
  EXPECT_EQ(ListDisks(database).at(0).entries, 5);
}

// A file today's quillmark-label --record wrote at schema 5 (two reads of a disk whose
// GAMES\SAVES\OLD\SLOT0.SAV lies deeper than the catalogue's rows reach) is brought to
// schema 6 in place: its disk gets a UUID, its reads and comments stay as they were, its
// reads hold no full listing and failed at nothing, and the log starts empty. A read of the
// same disk after it records every level, and search finds the deep file.
TEST(DiskLibrary, MigratesASchemaFiveFileItsReadsKeptAndThenKeepsEveryLevel) {
  SqliteApi sqlite;
  const std::string path = LibraryScratch() + "/library.sqlite";
  RestoreDump(sqlite, path, QM_SOURCE_DIR "/tests/disk_library/schema5_library.sql", "5");
  DiskLibrary library(sqlite, path, DiskLibrary::Access::CreateAndWrite);
  Database& database = library.database();
  EXPECT_EQ(Pragma(database, "user_version"), "6");
  EXPECT_EQ(Pragma(database, "integrity_check"), "ok");
  EXPECT_NO_THROW(
      database.Execute("INSERT INTO entry_text (entry_text) VALUES ('integrity-check');"
                       "INSERT INTO comment_text (comment_text) VALUES ('integrity-check');"
                       "INSERT INTO listed_text (listed_text) VALUES ('integrity-check')"));
  const std::vector<DiskSummary> disks = ListDisks(database);
  ASSERT_EQ(disks.size(), 1u);
  EXPECT_EQ(disks[0].reads, 2);
  EXPECT_EQ(disks[0].uuid.size(), 36u);
  EXPECT_EQ(disks[0].uuid[14], '4') << disks[0].uuid;
  EXPECT_NE(std::string("89ab").find(disks[0].uuid[19]), std::string::npos) << disks[0].uuid;
  EXPECT_EQ(FindDisks(database, disks[0].uuid), std::vector<std::int64_t>{disks[0].id});
  EXPECT_EQ(FindDisks(database, "old.img"), std::vector<std::int64_t>{disks[0].id});
  EXPECT_EQ(Count(database, "event"), 0);
  EXPECT_EQ(Count(database, "listed_file"), 0);
  EXPECT_EQ(PrintsOfDisk(database, disks[0].id).printed, 2);

  RecordedRead read = ReadOfDisk(database, disks[0].id);
  EXPECT_EQ(read.id, 2);
  EXPECT_TRUE(read.failure.empty());
  EXPECT_TRUE(read.listing.empty());
  EXPECT_EQ(read.catalogue.count, 8);
  EXPECT_EQ(read.catalogue.row(1).comment, "alpha on the first read");
  EXPECT_FALSE(read.commentFrom.at(0).empty());
  EXPECT_EQ(read.catalogue.row(6).comment, "notes on the second read");
  EXPECT_EQ(read.catalogue.disk.diskComments[0], "disk line of the first read");
  EXPECT_TRUE(Search(database, "SLOT0").empty());

  // The same disk read again, every level listed.
  std::vector<ListedEntry> listing;
  for (int row = 1; row <= read.catalogue.count; ++row) {
    listing.push_back({read.catalogue.row(row), "", ""});
  }
  FileEntry deep = read.catalogue.row(1);
  deep.name = "SLOT0.SAV   ";
  deep.directory = "GAMES\\SAVES\\OLD";
  listing.push_back({deep, "Games/Saves/Old/Slot zero.sav", ""});
  const std::int64_t again = library.RecordRead(read.source, read.catalogue, listing);
  read = ReadOfDisk(database, disks[0].id);
  EXPECT_EQ(read.id, again);
  ASSERT_EQ(read.listing.size(), 9u);
  EXPECT_EQ(read.listing[8].row.directory, "GAMES\\SAVES\\OLD");
  EXPECT_EQ(read.listing[8].longPath, "Games/Saves/Old/Slot zero.sav");
  for (const char* pattern : {"SLOT0", "slot0.sav", "zero", "*.SAV", "SLOT?.*"}) {
    SCOPED_TRACE(pattern);
    const std::vector<SearchHit> hits = Search(database, pattern);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].name, "SLOT0.SAV");
    EXPECT_EQ(hits[0].directory, "GAMES\\SAVES\\OLD");
    // The new read's: a path recorded from now on is made absolute.
    EXPECT_EQ(hits[0].target, std::filesystem::absolute("old.img").string());
  }
  // A file both in the rows and the listing is one hit, with its comment.
  const std::vector<SearchHit> alpha = Search(database, "ALPHA");
  ASSERT_EQ(alpha.size(), 2u) << "the old read's comment and the new read's empty one";
  const std::vector<LoggedEvent> events = Events(database, disks[0].id);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, "read");
  EXPECT_EQ(events[0].outcome, "complete");

  // Forgotten, the disk leaves the full-text index of the listing whole and empty of it.
  ForgetDisk(database, disks[0].id, "quillmark-library");
  EXPECT_EQ(Count(database, "listed_file"), 0);
  EXPECT_NO_THROW(database.Execute(
      "INSERT INTO listed_text (listed_text, rank) VALUES ('integrity-check', 1)"));
  EXPECT_TRUE(Search(database, "zero").empty());
}

// A disk that cannot be read at all is recorded, with why, and taken again as the same
// unread disk at the same path; it never stands for a read disk, and forget keeps its log.
TEST(DiskLibrary, RecordsAnUnreadDiskWithItsReasonAndLogsWhatBecameOfIt) {
  SqliteApi sqlite;
  DiskLibrary library(sqlite, LibraryScratch() + "/library.sqlite",
                      DiskLibrary::Access::CreateAndWrite);
  Database& database = library.database();
  ReadSource source{"t1", 'A', "/box/disk7.img", std::nullopt, "quillmark-label"};
  library.RecordFailedRead(source, "not a FAT disk");
  source.readAt = "t2";
  library.RecordFailedRead(source, "not a FAT disk, still");
  source.target = "/box/disk8.img";
  library.RecordFailedRead(source, "no such file");
  std::vector<DiskSummary> disks = ListDisks(database);
  ASSERT_EQ(disks.size(), 2u);
  EXPECT_TRUE(disks[1].unread);
  EXPECT_EQ(disks[1].reads, 2);
  EXPECT_NE(disks[0].uuid, disks[1].uuid);
  const std::int64_t seven = FindDisks(database, "/box/disk7.img").at(0);
  EXPECT_EQ(ReadOfDisk(database, seven).failure, "not a FAT disk, still");

  const std::int64_t readId =
      library.RecordRead({"t3", 'A', "/box/disk9.img", 9}, SmallCatalogue("NINE", 2));
  library.RecordFileComment(readId, 1, "typed");
  const std::int64_t nine = FindDisks(database, "NINE").at(0);
  SetAccession(database, nine, "1993.004", "quillmark-library");
  EXPECT_EQ(FindDisks(database, "1993.004"), std::vector<std::int64_t>{nine});
  ASSERT_EQ(Search(database, "1993.004").size(), 1u);
  EXPECT_EQ(Search(database, "1993.004")[0].kind, HitKind::Accession);
  ForgetDisk(database, nine, "quillmark-library");
  struct Logged {
    const char* type;
    const char* outcome;
    const char* program;
  };
  const Logged expected[] = {
      {"read", "failed", "quillmark-label"},
      {"read", "failed", "quillmark-label"},
      {"read", "failed", "quillmark-label"},
      {"read", "complete", "quillmark"},
      {"comment", "typed", "quillmark"},
      {"comment", "accession set", "quillmark-library"},
      {"forget", "forgotten", "quillmark-library"},
  };
  const std::vector<LoggedEvent> events = Events(database, std::nullopt);
  ASSERT_EQ(events.size(), std::size(expected));
  for (std::size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(events[i].type, expected[i].type);
    EXPECT_EQ(events[i].outcome, expected[i].outcome);
    EXPECT_EQ(events[i].program, expected[i].program);
  }
  EXPECT_EQ(events[2].detail, "no such file");
  EXPECT_NE(events[6].detail.find("NINE"), std::string::npos) << events[6].detail;
}

TEST(DiskLibrary, RecognisesADiskReadAgain) {
  SqliteApi sqlite;
  struct Read {
    const char* volume;
    std::optional<std::uint32_t> serial;
    int files;
  };
  struct Case {
    const char* name;
    Read first, second;
    std::int64_t disks;
  };
  const Case cases[] = {
      {"same serial and volume, other files", {"WORK", 7, 2}, {"WORK", 7, 5}, 1},
      {"same serial, relabelled", {"WORK", 7, 2}, {"PLAY", 7, 2}, 2},
      {"other serial, same files", {"WORK", 7, 2}, {"WORK", 8, 2}, 2},
      {"no serial, same listing", {"WORK", {}, 2}, {"WORK", {}, 2}, 1},
      {"no serial, other listing", {"WORK", {}, 2}, {"WORK", {}, 3}, 2},
      {"serial against none", {"WORK", 7, 2}, {"WORK", {}, 2}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DiskLibrary library(sqlite, LibraryScratch() + "/" + std::to_string(&c - cases) + ".sqlite",
                        DiskLibrary::Access::CreateAndWrite);
    for (const Read& read : {c.first, c.second}) {
      library.RecordRead({"t", 'A', "/img", read.serial}, SmallCatalogue(read.volume, read.files));
    }
    EXPECT_EQ(Count(library.database(), "disk"), c.disks);
    EXPECT_EQ(Count(library.database(), "disk_read"), 2);
  }
}

// What only the user can give the library (a comment typed, a print chosen) is on the medium
// before the program goes on; a read is not synced: reading the disk again gives it back.
TEST(DiskLibrary, SyncsWhatTheUserGaveButNotTheRead) {
  SqliteApi sqlite;
  const std::string path = LibraryScratch() + "/library.sqlite";
  { DiskLibrary made(sqlite, path, DiskLibrary::Access::CreateAndWrite); }
  CountedSyncs syncs;
  DiskLibrary library(sqlite, path, DiskLibrary::Access::CreateAndWrite);
  std::int64_t read = 0;
  struct Step {
    const char* name;
    std::function<void()> record;
    bool synced;
  };
  const Step steps[] = {
      {"a read",
       [&] {
         read = library.RecordRead({"t", 'A', "/img", 7}, SmallCatalogue("A", 3));
       },
       false},
      {"a file comment", [&] { library.RecordFileComment(read, 1, "typed"); }, true},
      {"a disk comment line", [&] { library.RecordDiskComment(read, 1, "typed"); }, true},
      {"a print", [&] { library.RecordPrint(read, PrintRecord{}); }, true},
      {"a read after them",
       [&] {
         library.RecordRead({"t", 'A', "/img", 7}, SmallCatalogue("A", 3));
       },
       false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const int before = syncs.count();
    step.record();
    EXPECT_EQ(syncs.count() > before, step.synced);
  }
}

// Every program that records opens the file afresh and reads the log SQLite keeps beside it
// again; however many have recorded before, the log stays short.
TEST(DiskLibrary, KeepsTheLogShortAcrossManyPrograms) {
  SqliteApi sqlite;
  const std::string path = LibraryScratch() + "/library.sqlite";
  for (int program = 0; program < 150; ++program) {
    DiskLibrary library(sqlite, path, DiskLibrary::Access::CreateAndWrite);
    library.RecordRead({"t", 'A', "/img", 7}, SmallCatalogue("DISK", 100));
  }
  EXPECT_EQ(
      Count(DiskLibrary(sqlite, path, DiskLibrary::Access::ReadExisting).database(), "disk_read"),
      150);
  constexpr std::uintmax_t kShort = 600 * (4096 + 24);  // pages as the log holds them
  EXPECT_LE(std::filesystem::file_size(path + "-wal"), kShort);
}

TEST(DiskLibrary, KeepsHostileTextAsData) {
  SqliteApi sqlite;
  const std::string path = LibraryScratch() + "/library.sqlite";
  DiskLibrary library(sqlite, path, DiskLibrary::Access::CreateAndWrite);
  const std::string hostile = std::string("'; DROP TABLE disk; --\"\x01\x1B[2J\x00\xFF", 29);
  Catalogue catalogue = SmallCatalogue(hostile.substr(0, 12), Catalogue::kMaxEntries);
  catalogue.row(254).name = hostile.substr(0, 12);
  std::int64_t read = library.RecordRead({hostile, 'A', hostile, std::nullopt}, catalogue);
  library.RecordFileComment(read, 254, hostile);
  library.RecordDiskComment(read, 1, hostile);

  EXPECT_EQ(Count(library.database(), "disk"), 1);
  EXPECT_EQ(Count(library.database(), "entry"), 254);
  Statement back = library.database().Prepare(
      "SELECT e.name, e.comment, c.text, r.target FROM entry e, disk_comment c, disk_read r"
      " WHERE e.row_number = 254 AND c.line = 1");
  ASSERT_TRUE(back.Step());
  EXPECT_EQ(back.Text(0), LibraryText(hostile.substr(0, 12)));
  EXPECT_EQ(back.Text(1), LibraryText(hostile));
  EXPECT_EQ(back.Text(2), LibraryText(hostile));
  // A relative target is kept as the path it names from the folder the program ran in.
  EXPECT_EQ(back.Text(3), std::filesystem::absolute(hostile).string());
}

TEST(ListingFingerprint, TellsListingsApart) {
  Catalogue base = SmallCatalogue("A", 3);
  Catalogue renamed = base, resized = base, dated = base, shorter = SmallCatalogue("B", 2);
  renamed.row(1).name = "OTHER   .TXT";
  resized.row(2).size = 99;
  dated.row(3).date.reset();
  EXPECT_EQ(ListingFingerprint(base), ListingFingerprint(SmallCatalogue("other volume", 3)));
  for (const Catalogue* other : {&renamed, &resized, &dated, &shorter}) {
    EXPECT_NE(ListingFingerprint(*other), ListingFingerprint(base));
  }
}

}  // namespace
}  // namespace quillmark
