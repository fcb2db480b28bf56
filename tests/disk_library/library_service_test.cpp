/*
 * Drives a LibraryService through whole sessions and then looks at what reached the SQLite file.
 * Open creates no file; the first RecordRead does, and later comments, KeepRows calls and prints
 * attach to the read recorded last. A library that cannot be used raises no error to the caller:
 * it is held as one line for Complaint. Where stored content matters, a test opens the same path
 * again as a DiskLibrary with ReadExisting and queries it with SQL.
 */
#include "disk_library/library_service.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "library_test_support.h"

namespace quillmark {
namespace {

using testing::LibraryScratch;
using testing::SmallCatalogue;

TEST(LibraryPath, FollowsTheEnvironment) {
  struct Case {
    const char* name;
    std::vector<std::string> environment;
    std::optional<std::string> path;
  };
  // The order of precedence is QM4_LIBRARY, then XDG_DATA_HOME if it is absolute, then HOME. The
  // value off ends the search with no path, and so does an environment with none of the three.
  const Case cases[] = {
      {"named file", {"QM4_LIBRARY=/x/my.db", "XDG_DATA_HOME=/d", "HOME=/h"}, "/x/my.db"},
      {"off", {"QM4_LIBRARY=off", "HOME=/h"}, std::nullopt},
      {"xdg", {"XDG_DATA_HOME=/d", "HOME=/h"}, "/d/quillmark/library.sqlite"},
      {"relative xdg ignored",
       {"XDG_DATA_HOME=d", "HOME=/h"},
       "/h/.local/share/quillmark/library.sqlite"},
      {"home default", {"HOME=/h"}, "/h/.local/share/quillmark/library.sqlite"},
      {"empty QM4_LIBRARY is unset",
       {"QM4_LIBRARY=", "HOME=/h"},
       "/h/.local/share/quillmark/library.sqlite"},
      {"nowhere", {"PATH=/bin"}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LibraryPath(c.environment), c.path);
  }
}

TEST(LibraryService, OffRecordsNothingAndSaysNothing) {
  LibraryService library;
  library.Open(std::nullopt);
  library.RecordRead({}, SmallCatalogue("A", 1));
  library.RecordFileComment(1, "x");
  EXPECT_EQ(library.Complaint(), "");
}

TEST(LibraryService, OpensTheFileOnlyWhenAReadIsRecorded) {
  const std::string path = LibraryScratch() + "/library.sqlite";
  LibraryService library;
  library.Open(path);
  // A comment needs a read to belong to, so this one is dropped and must not bring the file into
  // being.
  library.RecordFileComment(1, "no read yet, so nothing to write");
  EXPECT_FALSE(std::filesystem::exists(path));
  library.RecordRead({}, SmallCatalogue("A", 1));
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(library.Complaint(), "");
}

// A damaged file, one of a schema version this program does not know, another program's:
// each is one line at exit, and the labelling goes on.
TEST(LibraryService, AFileItCannotUseTurnsTheLibraryOffWithOneLine) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
    const char* reason;
  };
  const Case cases[] = {
      {"damaged",
       [](const std::string& path) {
         // The text lacks SQLite's file header, so SQLite itself rejects it; the reason expected
         // below is its own message.
         std::ofstream(path, std::ios::binary) << std::string(4096, 'x');
       },
       "file is not a database"},
      {"unknown schema version",
       [](const std::string& path) {
         // Creating a real library first leaves the version number as the one thing wrong. The
         // temporary DiskLibrary closes at the end of the statement, before the service opens the
         // file.
         SqliteApi sqlite;
         DiskLibrary(sqlite, path, DiskLibrary::Access::CreateAndWrite)
             .database()
             .Execute("PRAGMA user_version = -1");
       },
       "unknown schema version -1"},
      {"another program's",
       [](const std::string& path) {
         SqliteApi sqlite;
         Database(sqlite, path, true).Execute("CREATE TABLE note (text TEXT)");
       },
       "not a Quillmark disk library (it holds another program's tables)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = LibraryScratch() + "/" + std::to_string(&c - cases) + ".sqlite";
    c.make(path);
    LibraryService library;
    library.Open(path);
    // The library fails here; the comment after it must not add a second line, as the whole of
    // Complaint is compared.
    library.RecordRead({}, SmallCatalogue("A", 1));
    library.RecordFileComment(1, "x");
    EXPECT_EQ(library.Complaint(),
              "Quillmark: disk library unavailable: " + path + ": " + c.reason);
  }
}

// A file nobody may write: without the write bits, and immutable as well where the tests run
// as root, whom the bits do not stop.
class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(std::string path) : path_(std::move(path)) {
    std::filesystem::permissions(path_, std::filesystem::perms::owner_read);
    if (::geteuid() == 0) {
      EXPECT_EQ(std::system(("chattr +i " + path_).c_str()), 0);
    }
  }
  // An immutable file cannot be deleted even by root, so the flag must go or the scratch folder
  // could not be cleared.
  ~ReadOnlyFile() {
    if (::geteuid() == 0) {
      EXPECT_EQ(std::system(("chattr -i " + path_).c_str()), 0);
    }
  }

 private:
  std::string path_;
};

TEST(LibraryService, AReadOnlyFileTurnsTheLibraryOffWithOneLine) {
  SqliteApi sqlite;
  const std::string path = LibraryScratch() + "/library.sqlite";
  { DiskLibrary made(sqlite, path, DiskLibrary::Access::CreateAndWrite); }
  // The library has to exist before it is locked. Declared ahead of the service, this guard is
  // also destroyed after it, so the file stays read-only for the service's whole life.
  ReadOnlyFile readOnly(path);
  LibraryService library;
  library.Open(path);
  library.RecordRead({}, SmallCatalogue("A", 1));
  EXPECT_EQ(library.Complaint().rfind("Quillmark: disk library unavailable: " + path + ": ", 0), 0u)
      << library.Complaint();
}

TEST(LibraryService, CommentsGoToTheReadRecordedLast) {
  SqliteApi sqlite;
  const std::string path = LibraryScratch() + "/library.sqlite";
  LibraryService library;
  library.Open(path);
  library.RecordFileComment(1, "before any read");
  library.RecordRead({"2026-12-21T01:00:00Z", 'A', "/img", 7}, SmallCatalogue("ONE", 2));
  library.RecordRead({"2026-12-21T01:01:00Z", 'A', "/img", 8}, SmallCatalogue("TWO", 2));
  library.RecordFileComment(2, "second file");
  library.RecordDiskComment(3, "third line");
  ASSERT_EQ(library.Complaint(), "");

  DiskLibrary check(sqlite, path, DiskLibrary::Access::ReadExisting);
  Statement comments = check.database().Prepare(
      "SELECT r.volume, e.row_number, e.comment FROM entry e JOIN disk_read r ON r.id = e.read_id"
      " WHERE e.comment <> '' UNION ALL SELECT r.volume, c.line, c.text FROM disk_comment c"
      " JOIN disk_read r ON r.id = c.read_id WHERE c.text <> ''");
  std::vector<std::string> seen;
  while (comments.Step()) {
    seen.push_back(comments.Text(0) + " " + std::to_string(comments.Integer(1)) + " " +
                   comments.Text(2));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"TWO 2 second file", "TWO 3 third line"}));
}

TEST(KeptRows, NumbersTheRowsLeftAsTheyWereBefore) {
  const Catalogue before = SmallCatalogue("A", 6);
  struct Case {
    const char* name;
    std::vector<int> left;
  };
  const Case cases[] = {
      {"all", {1, 2, 3, 4, 5, 6}},     {"none", {}},
      {"first gone", {2, 3, 4, 5, 6}}, {"last gone", {1, 2, 3, 4, 5}},
      {"every other", {2, 4, 6}},      {"one", {4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Catalogue after;
    // The rows left are packed from 1 up. For {2, 4, 6}, rows 1 to 3 of after hold rows 2, 4 and 6
    // of before, and KeptRows has to give those old numbers back.
    for (int row : c.left) after.row(++after.count) = before.row(row);
    EXPECT_EQ(KeptRows(before, after), c.left);
  }
}

TEST(LibraryService, CommentsAndPrintsFollowTheRowsViewFilesLeft) {
  SqliteApi sqlite;
  const std::string path = LibraryScratch() + "/library.sqlite";
  LibraryService library;
  library.Open(path);
  library.RecordRead({"t", 'A', "/img", 7}, SmallCatalogue("ONE", 5));
  // Each list counts in the rows as the previous call left them. After both calls rows 1, 3 and 4
  // remain, so comment 2 goes to stored row 3, comment 3 to row 4, and comment 4 has no row and is
  // dropped without a complaint.
  library.KeepRows({1, 3, 4, 5});  // row 2 gone
  library.KeepRows({1, 2, 3});     // then the fourth of those, row 5
  library.RecordFileComment(2, "third");
  library.RecordFileComment(3, "fourth");
  library.RecordFileComment(4, "no such row now");
  library.RecordPrint({"t", "QUILMARK.CFG", 1, 1, 1, "LPT1.PRN", {}});
  ASSERT_EQ(library.Complaint(), "");

  DiskLibrary check(sqlite, path, DiskLibrary::Access::ReadExisting);
  Statement rows = check.database().Prepare(
      "SELECT group_concat(row_number || '=' || comment, ' ') FROM entry WHERE comment <> ''");
  ASSERT_TRUE(rows.Step());
  EXPECT_EQ(rows.Text(0), "3=third 4=fourth");
  // The print is stored with the rows it left out: the two dropped above.
  Statement excluded =
      check.database().Prepare("SELECT group_concat(row_number, ' ') FROM print_excluded");
  ASSERT_TRUE(excluded.Step());
  EXPECT_EQ(excluded.Text(0), "2 5");
}

// Programs recording into one library at once: each waits for the other's step, none fails,
// and every read and comment of each is kept.
TEST(LibraryService, ProgramsRecordingAtOnceKeepEveryRead) {
  SqliteApi sqlite;
  const std::string path = LibraryScratch() + "/library.sqlite";
  constexpr int kPrograms = 4;
  constexpr int kReads = 40;
  std::vector<pid_t> programs;
  for (int program = 0; program < kPrograms; ++program) {
    // The parent has opened no library yet: an SQLite connection must not be carried across a
    // fork, so each child makes its own.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      LibraryService library;
      library.Open(path);
      for (int read = 0; read < kReads; ++read) {
        // The program number serves as serial and volume, so a child's 40 reads are all of one
        // disk: 4 disks and 160 reads in the end, with one comment for each read.
        library.RecordRead({"t", 'A', "/img", static_cast<std::uint32_t>(program)},
                           SmallCatalogue("P" + std::to_string(program), 20));
        library.RecordFileComment(1, "read " + std::to_string(read));
      }
      // A failed expectation in a child would not reach the parent, so the result travels as the
      // exit status. _exit keeps the child from returning into the test runner and running the
      // remaining tests.
      if (!library.Complaint().empty()) std::fprintf(stderr, "%s\n", library.Complaint().c_str());
      ::_exit(library.Complaint().empty() ? 0 : 1);
    }
    programs.push_back(pid);
  }
  for (pid_t pid : programs) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  DiskLibrary check(sqlite, path, DiskLibrary::Access::ReadExisting);
  Statement counts = check.database().Prepare(
      "SELECT (SELECT count(*) FROM disk), (SELECT count(*) FROM disk_read),"
      " (SELECT count(*) FROM entry WHERE comment <> '')");
  ASSERT_TRUE(counts.Step());
  EXPECT_EQ(counts.Integer(0), kPrograms);
  EXPECT_EQ(counts.Integer(1), kPrograms * kReads);
  EXPECT_EQ(counts.Integer(2), kPrograms * kReads);
}

}  // namespace
}  // namespace quillmark
