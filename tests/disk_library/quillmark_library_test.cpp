// The quillmark-library tool, run as a program over real library files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "disk_library/disk_library.h"
#include "disk_library/library_text.h"
#include "library_test_support.h"

namespace quillmark {
namespace {

using testing::LibraryScratch;
using testing::SmallCatalogue;

struct Result {
  int status;
  std::string output;  // standard output, then standard error
};

// Runs the tool with `arguments` (shell words) over the library at `library`.
Result Tool(const std::string& library, const std::string& arguments,
            const std::string& before = "") {
  // The text in before leads the command, so a ulimit there binds the tool too. The path is put in
  // single quotes, while arguments stay bare so that a case can use shell quoting of its own; the
  // path must therefore hold no single quote.
  const std::string command = before + "QM4_LIBRARY='" + library +
                              "' " QM_BINARY_DIR "/src/quillmark-library " + arguments + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string output;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    output.append(buffer, n);
  const int status = ::pclose(pipe);
  // A run ended by a signal has no exit status and gives -1, which no case can mistake for one of
  // the tool's own.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// Comments no program should trust: quotes, SQL, separators, line breaks, control bytes.
const std::string kHostile[] = {
    "it's \"quoted\"",
    "'; DROP TABLE disk; --",
    "a,b;c",
    "line\r\nbreak",
    std::string("nul\x00"
                "esc\x1B[2J bell\x07",
                18),
    "\x81"
    "ber caf\x82 \xB1\xB1",
};

// A folder nobody may make files in: without its write bits, and immutable as well where the
// tests run as root, whom the bits do not stop.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(std::string path) : path_(std::move(path)) {
    // Read and execute stay so that the library can still be found and opened; without write,
    // SQLite cannot create its side files here.
    std::filesystem::permissions(
        path_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (::geteuid() == 0) {
      EXPECT_EQ(std::system(("chattr +i " + path_).c_str()), 0);
    }
  }
  ~ReadOnlyFolder() {
    if (::geteuid() == 0) {
      EXPECT_EQ(std::system(("chattr -i " + path_).c_str()), 0);
    }
    // The immutable flag has to be gone by now, since it blocks a change of mode too. Write
    // permission comes back so that the folder can be emptied later.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all);
  }

 private:
  std::string path_;
};

// Gives each test a library of two disks. Disk 1 is FULL'DISK with a serial, 254 rows and the
// hostile texts; disk 2 is SMALL with no serial and two rows. The tests rely on these ids and
// counts.
struct ToolTest : ::testing::Test {
  SqliteApi sqlite;
  void SetUp() override {
    dir = LibraryScratch();
    path = dir + "/library.sqlite";
    // A local, so the connection is closed when SetUp returns and the tool, a separate process,
    // finds the file complete.
    DiskLibrary library(sqlite, path, DiskLibrary::Access::CreateAndWrite);
    Catalogue full = SmallCatalogue("FULL'DISK", Catalogue::kMaxEntries);
    // Rows count from 1 and the array from 0: the DROP TABLE text at index 1 lands on FILE2.TXT,
    // and the one with CP437 letters at index 5 on FILE6.TXT.
    for (std::size_t i = 0; i < std::size(kHostile); ++i) full.row(1 + i).comment = kHostile[i];
    full.row(254).name = "Q\"UOTE'.;-,";
    full.disk.diskComments[0] = "'; DROP TABLE entry; --";
    library.RecordRead({"2026-12-21T01:00:00Z", 'A', "/img/full.img", 0x1234ABCD}, full);
    library.RecordRead({"2026-12-21T02:00:00Z", 'B', "/home/dir", std::nullopt},
                       SmallCatalogue("SMALL", 2));
  }
  std::string dir, path;
};

TEST_F(ToolTest, ExitStatusAndMessages) {
  struct Case {
    const char* arguments;
    int status;
    const char* says;  // a part of what it prints
  };
  // The cases run in order against one library, and some lean on earlier ones: accession ACC 7 has
  // to be set before it is searched, shown and listed as an event, and /nonexistent.img is added
  // before it is shown. Status 0 is success, 1 a request that could not be met, 2 a command line
  // that is wrong. DISK may be an id, a serial, a volume name, an accession or a source path, and
  // the volume and serial match without regard to case.
  const Case cases[] = {
      {"list", 0, "    1  FULL'DISK     1234-ABCD      254      1  2026-12-21T01:00:00Z"},
      {"list", 0, "    2  SMALL         -                2      1  2026-12-21T02:00:00Z"},
      {"show 1234-abcd", 0, "Comment 1: '; DROP TABLE entry; --"},
      {"show small", 0, "Read: 2026-12-21T02:00:00Z from drive B (/home/dir)"},
      {"show 2", 0, "FILE2.TXT          2"},
      {"show NOSUCH", 1, "quillmark-library: no disk NOSUCH in the library"},
      {"show", 2, "quillmark-library: usage: quillmark-library show DISK"},
      {"show 1 2", 2, "usage: quillmark-library show DISK"},
      {"bogus", 2, "quillmark-library: unknown command bogus"},
      {"", 2, "quillmark-library: no command given"},
      {"export --xml", 2, "quillmark-library: unknown option --xml"},
      {"export -o", 2, "-o needs a value"},
      {"export --output=/nonexistent/dir/x.csv", 1, "cannot write /nonexistent/dir/x.csv"},
      {"export --jsn", 2,
       "quillmark-library: unknown option --jsn\nTry 'quillmark-library --help'"},
      {"export -o /nonexistent/dir/x.csv", 1,
       "quillmark-library: cannot write /nonexistent/dir/x.csv"},
      {"--help", 0, "quillmark-library forget DISK"},
      {"list --help", 0, "usage: quillmark-library list"},
      {"show --help", 0, "usage: quillmark-library show DISK"},
      {"search --help", 0, "usage: quillmark-library search PATTERN"},
      {"export --help", 0,
       "usage: quillmark-library export [--csv|--json|--dfxml] [-o FILE] [DISK...]"},
      {"forget --help", 0, "usage: quillmark-library forget DISK"},
      {"print --help", 0, "usage: quillmark-library print DISK [--stock N]"},
      {"print", 2, "usage: quillmark-library print DISK"},
      {"print 1 --stock 9", 2, "quillmark-library: --stock takes 1 to 6, not 9"},
      {"print 1 --copies", 2, "--copies needs a value"},
      {"print 1 --copies=100", 2, "--copies takes 1 to 99, not 100"},
      {"print 1 2", 2, "usage: quillmark-library print DISK"},
      {"print 1 --port 'pdf,margin=-1:x.pdf'", 2,
       "quillmark-library: --port pdf,margin=-1:x.pdf: margin wants inches from 0 to 4"},
      {"print 1 --port pdf:", 2, "--port pdf:: no file after the colon"},
      {"print 1 --config /nonexistent.cfg", 1, "quillmark-library: cannot read /nonexistent.cfg"},
      {"search DROP", 0, "1 FULL'DISK  FILE2.TXT  '; DROP TABLE disk; --"},
      {"search DROP", 0, "1 FULL'DISK  disk comment: '; DROP TABLE entry; --"},
      {"search caf", 0,
       "1 FULL'DISK  FILE6.TXT  \xC3\xBC"
       "ber caf\xC3\xA9"},
      {"search 'FILE25?.TXT'", 0,
       "1 FULL'DISK  FILE250.TXT  (from /img/full.img)\n"
       "1 FULL'DISK  FILE251.TXT  (from /img/full.img)\n"},
      {"set 1", 2, "quillmark-library: set: nothing to set (--accession TEXT)"},
      {"set NOSUCH --accession A1", 1, "no disk NOSUCH in the library"},
      {"set 1 --accession 'ACC 7'", 0, ""},
      {"search 'acc 7'", 0, "1 FULL'DISK  accession: ACC 7  (from /img/full.img)"},
      {"show 'ACC 7'", 0, "Accession: ACC 7"},
      {"show /img/full.img", 0, "Disk 1: FULL'DISK"},
      {"events 1", 0, "disk 1  comment  accession set  quillmark-library  accession number ACC 7"},
      {"add", 2, "usage: quillmark-library add [--hash] [--jobs N] DISK..."},
      {"add /nonexistent.img", 1, "/nonexistent.img: recorded as unread: No such file"},
      {"show /nonexistent.img", 0, "Unread: No such file or directory"},
      {"search '*.;-,'", 0, "Q\"UOTE'.;-,"},
      {"search nothing-like-it", 1, "quillmark-library: nothing found for nothing-like-it"},
      {"search '\"'", 1, "nothing found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    Result result = Tool(path, c.arguments);
    EXPECT_EQ(result.status, c.status);
    EXPECT_NE(result.output.find(c.says), std::string::npos) << result.output;
  }
}

TEST_F(ToolTest, ShowsControlBytesAsGlyphsNotAsCodes) {
  Result result = Tool(path, "show 1");
  // A raw escape byte would let a stored comment steer the terminal. The tool shows the CP437
  // glyphs instead: 0x1B as a left arrow (E2 86 90) and 0x07 as a bullet (E2 80 A2).
  EXPECT_EQ(result.output.find('\x1B'), std::string::npos);
  EXPECT_NE(result.output.find("esc\xE2\x86\x90[2J bell\xE2\x80\xA2"), std::string::npos)
      << result.output;
}

TEST_F(ToolTest, PrintsAStoredControlByteAsThePlaceholderOfANames) {
  const std::string config = dir + "/QUILMARK.CFG";
  std::ofstream(config, std::ios::binary)
      << "4.8\r\nN\r\nA\r\n4\r\n1\r\n1\r\n027087049\r\n027087048\r\n015\r\n018\r\n"
         "027069\r\n027070\r\n027083049\r\n027084\r\n027051018\r\n027064\r\nLabels\r\n";
  Result result = Tool(path, "print 1 --config " + config);
  EXPECT_EQ(result.status, 0) << result.output;
  // Control bytes are replaced one for one by question marks, so CR and LF together give two.
  EXPECT_NE(result.output.find("nul?esc?[2J bell?"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("line??break"), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("\x1B[2J"), std::string::npos)
      << "a stored escape reached the printer";
  EXPECT_EQ(result.output.find("line\r\nbreak"), std::string::npos)
      << "a stored line end split a line";
}

// Labels printed again from the library are a print of the disk like any other: in its
// prints and its event log, with how they ended.
TEST_F(ToolTest, APrintFromTheLibraryIsRecordedWithItsOutcome) {
  const std::string port = dir + "/again.prn";
  EXPECT_EQ(Tool(path, "print 1 --port " + port).status, 0);
  // The folder missing does not exist, so the port cannot be opened. The command fails, yet the
  // attempt must still be in the event log.
  EXPECT_EQ(Tool(path, "print 1 --port " + dir + "/missing/x.prn").status, 1);
  Result events = Tool(path, "events 1");
  EXPECT_NE(events.output.find("print  printed  quillmark  " + port), std::string::npos)
      << events.output;
  EXPECT_NE(events.output.find("print  failed  quillmark  " + dir + "/missing/x.prn"),
            std::string::npos)
      << events.output;
}

TEST_F(ToolTest, AMissingOrSwitchedOffLibrary) {
  const std::string missing = dir + "/none.sqlite";
  Result none = Tool(missing, "list");
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.output.rfind("quillmark-library: " + missing + ": ", 0), 0u) << none.output;
  // Listing opens an existing library only; a mistyped path must not leave an empty file behind.
  EXPECT_FALSE(std::filesystem::exists(missing));
  Result off = Tool("off", "list");
  EXPECT_EQ(off.status, 1);
  EXPECT_NE(off.output.find("the disk library is off"), std::string::npos) << off.output;
}

TEST_F(ToolTest, ForgetRemovesTheDiskItsReadsAndItsSearchText) {
  EXPECT_EQ(Tool(path, "forget FULL\\'DISK").status, 0);
  EXPECT_EQ(Tool(path, "show 1").status, 1);
  // DROP stood in a file comment and a disk comment of disk 1, so finding nothing shows that both
  // left the search text.
  EXPECT_EQ(Tool(path, "search DROP").status, 1);
  Result list = Tool(path, "list");
  EXPECT_EQ(list.output.find("FULL"), std::string::npos) << list.output;
  EXPECT_NE(list.output.find("SMALL"), std::string::npos) << list.output;
  DiskLibrary check(sqlite, path, DiskLibrary::Access::ReadExisting);
  Statement left = check.database().Prepare(
      "SELECT (SELECT count(*) FROM entry),"
      " (SELECT count(*) FROM disk_comment)");
  left.Step();
  // What is left belongs to SMALL: its 2 entries, and 5 disk comment rows, which are stored even
  // when empty.
  EXPECT_EQ(left.Integer(0), 2);
  EXPECT_EQ(left.Integer(1), 5);
}

TEST_F(ToolTest, ExportsParseBackWithPythonsCsvAndJson) {
  ASSERT_EQ(Tool(path, "export -o " + dir + "/all.csv").status, 0);
  ASSERT_EQ(Tool(path, "export --json -o " + dir + "/all.json").status, 0);
  // The serial is accepted without its dash; this export holds the header and the 254 rows of disk
  // 1.
  ASSERT_EQ(Tool(path, "export --csv 1234ABCD -o " + dir + "/one.csv").status, 0);
  // What each export must give back: the hostile comments of rows 1-6, as UTF-8.
  {
    std::ofstream expected(dir + "/expected.json", std::ios::binary);
    expected << "[";
    for (std::size_t i = 0; i < std::size(kHostile); ++i) {
      std::string escaped;
      for (unsigned char c : LibraryText(kHostile[i])) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\u%04x", c);
        escaped += c < 0x20 || c == '"' || c == '\\' ? std::string(hex) : std::string(1, c);
      }
      expected << (i ? ", \"" : "\"") << escaped << "\"";
    }
    expected << "]";
  }
  // The 256 rows are 254 of disk 1 and 2 of disk 2. Opening with newline="" stops Python from
  // changing the CR LF inside a comment, which would fail the comparison. The entry date 0x5A21
  // packs 45 years after 1980, month 1 and day 1, hence 2025-01-01.
  const std::string check = R"py(
import csv, json, sys
d = sys.argv[1]
expected = json.load(open(d + "/expected.json", encoding="utf-8"))
with open(d + "/all.csv", newline="", encoding="utf-8") as f:
    rows = list(csv.DictReader(f))
assert len(rows) == 256, len(rows)
full = [r for r in rows if r["disk"] == "1"]
assert [r["comment"] for r in full[:6]] == expected, [r["comment"] for r in full[:6]]
assert full[253]["name"] == "Q\"UOTE'.;-,", full[253]["name"]
assert full[0]["serial"] == "1234-ABCD" and full[0]["volume"] == "FULL'DISK"
assert [r["row"] for r in full] == [str(n) for n in range(1, 255)]
with open(d + "/one.csv", newline="", encoding="utf-8") as f:
    assert len(list(csv.reader(f))) == 255
data = json.load(open(d + "/all.json", encoding="utf-8"))
disks = {disk["id"]: disk for disk in data["disks"]}
assert [e["comment"] for e in disks[1]["entries"][:6]] == expected
assert len(disks[1]["entries"]) == 254 and disks[2]["serial"] is None
assert disks[1]["diskComments"][0] == "'; DROP TABLE entry; --"
assert disks[1]["entries"][0]["date"] == "2025-01-01", disks[1]["entries"][0]["date"]
print("parsed")
)py";
  std::ofstream(dir + "/check.py") << check;
  FILE* pipe = ::popen(("python3 " + dir + "/check.py " + dir + " 2>&1").c_str(), "r");
  std::string output;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    output.append(buffer, n);
  EXPECT_EQ(::pclose(pipe), 0);
  EXPECT_EQ(output, "parsed\n");
}

// The output of an export is never the library, nor a file SQLite keeps beside it.
TEST_F(ToolTest, ExportNeverWritesOverTheLibrary) {
  // A link and a path with an extra dot name the same file in other words, so comparing the text
  // of the paths would not be enough.
  std::filesystem::create_symlink(path, dir + "/link.sqlite");
  for (const std::string& output :
       {path, path + "-wal", path + "-shm", dir + "/link.sqlite", dir + "/./library.sqlite"}) {
    SCOPED_TRACE(output);
    Result result = Tool(path, "export -o " + output);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(
        result.output.find("quillmark-library: " + output + " is the disk library's own file"),
        std::string::npos)
        << result.output;
    EXPECT_EQ(Tool(path, "show 2").status, 0);
  }
}

// The output of an export replaces the file before it whole or not at all.
TEST_F(ToolTest, AnInterruptedExportLeavesTheOldFile) {
  {
    // Twenty full disks add 5080 rows, enough to carry the JSON past the limit set below. The
    // block closes the connection before the tool runs.
    DiskLibrary library(sqlite, path, DiskLibrary::Access::CreateAndWrite);
    for (int disk = 1; disk <= 20; ++disk) {
      library.RecordRead({"t", 'A', "/img", disk}, SmallCatalogue("BIG", Catalogue::kMaxEntries));
    }
    // Reading leaves the file and its log as they are, so that only the export grows a file.
    library.database().Execute("PRAGMA wal_checkpoint(TRUNCATE)");
  }
  const std::string old = dir + "/old.json";
  std::ofstream(old) << "the export before\n";
  // Killed for a file grown past its limit (256 KB or more) half-way through.
  Result killed = Tool(path, "export --json -o " + old, "ulimit -f 512; ");
  EXPECT_NE(killed.status, 0) << killed.output;
  std::ifstream back(old);
  std::string kept;
  std::getline(back, kept);
  EXPECT_EQ(kept, "the export before");
  ASSERT_EQ(Tool(path, "export --json -o " + old).status, 0);
  // The finished export exceeds 512 KB, so the limit above was truly reached, whether the shell
  // counts ulimit blocks as 512 or 1024 bytes.
  EXPECT_GT(std::filesystem::file_size(old), 512u * 1024);
}

// However many disks the command line names, each is exported.
TEST_F(ToolTest, ExportsAnyNumberOfDisksNamed) {
  {
    DiskLibrary library(sqlite, path, DiskLibrary::Access::CreateAndWrite);
    // Serials differ, so each read makes a new disk, and the ids go on from the two of SetUp up to
    // 1500.
    for (int disk = 3; disk <= 1500; ++disk) {
      library.RecordRead({"t", 'A', "/img", disk}, SmallCatalogue("D", 1));
    }
  }
  std::string ids;
  for (int disk = 1; disk <= 1500; ++disk) ids += " " + std::to_string(disk);
  Result result = Tool(path, "export" + ids);
  EXPECT_EQ(result.status, 0) << result.output.substr(0, 200);
  // A header, then a line per row; one comment holds a line break of its own.
  EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1 + 254 + 2 + 1498 + 1);
}

// A library whose schema version this program does not know is read by nobody: said, never
// a crash, whatever the number.
TEST_F(ToolTest, AnUnknownSchemaVersionIsSaid) {
  // The extremes are those of user_version, a signed 32-bit number. 0 is what SQLite reports for a
  // file that never set one, and it must be refused here as well.
  for (const char* version : {"-1", "-5", "-2147483648", "0", "2147483647"}) {
    SCOPED_TRACE(version);
    {
      // A plain Database is used because it does not check the schema version; from the second
      // case on, a DiskLibrary would refuse the file.
      Database file(sqlite, path, false);
      file.Execute(std::string("PRAGMA user_version = ") + version);
    }
    Result result = Tool(path, "list");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output,
              "quillmark-library: " + path + ": unknown schema version " + version + "\n");
  }
}

// A library in a folder nobody may write to is still read: listed and searched.
TEST_F(ToolTest, ReadsALibraryInAReadOnlyFolder) {
  {
    DiskLibrary library(sqlite, path, DiskLibrary::Access::CreateAndWrite);
    // The checkpoint moves the log's content into the main file, so deleting the side files next
    // loses nothing.
    library.database().Execute("PRAGMA wal_checkpoint(TRUNCATE)");
  }
  std::filesystem::remove(path + "-wal");
  std::filesystem::remove(path + "-shm");
  // The lock comes after the deletions, which need a writable folder. SQLite normally creates a
  // shared-memory file to read a library in WAL mode; here it cannot, and the tool must read
  // without one.
  ReadOnlyFolder readOnly(dir);
  Result list = Tool(path, "list");
  EXPECT_EQ(list.status, 0) << list.output;
  EXPECT_NE(list.output.find("SMALL"), std::string::npos) << list.output;
  Result search = Tool(path, "search DROP");
  EXPECT_EQ(search.status, 0) << search.output;
  EXPECT_NE(search.output.find("1 FULL'DISK  FILE2.TXT"), std::string::npos) << search.output;
  EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
}

}  // namespace
}  // namespace quillmark
