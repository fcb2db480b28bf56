#include <gtest/gtest.h>

#include <cstdlib>

#include "app/app_fixture.h"
#include "app/start_up.h"
#include "disk_library/disk_library.h"
#include "drawing/drawing_test_tools.h"
#include "platform/disk/host_tree.h"
#include "support/file_watch.h"

namespace quillmark {
namespace {

// The program records into a real library file as it is used: each Read Drive a read, each
// comment as its field is accepted. Drive A is a FAT image with a known serial number.
struct LibraryRecordsTest : testing::AppFixture {
  void SetUp() override {
    AppFixture::SetUp();
    testing::RunIn(root,
                   "export MTOOLS_SKIP_CHECK=1 TZ=UTC LC_ALL=C\n"
                   "mkfs.fat -C -n WORKDISK -i 1234ABCD disk.img 1440 >/dev/null\n"
                   "echo one > one && echo two > two\n"
                   "mcopy -m -i disk.img one ::/ONE.TXT\n"
                   "mcopy -m -i disk.img two ::/TWO.TXT\n");
    environment[2] = "QM4_A=" + root + "/disk.img";
    libraryPath = root + "/library.sqlite";
    library.Open(libraryPath);
  }

  // Every recorded read as "drive target volume serial files", oldest first.
  std::vector<std::string> Reads() {
    DiskLibrary check(sqlite, libraryPath, DiskLibrary::Access::ReadExisting);
    Statement reads = check.database().Prepare(
        "SELECT drive, target, volume, serial, files_read, disk_id FROM disk_read ORDER BY id");
    std::vector<std::string> seen;
    while (reads.Step()) {
      seen.push_back(reads.Text(0) + " " + reads.Text(1) + " " + reads.Text(2) + " " +
                     std::to_string(reads.OptionalInteger(3).value_or(-1)) + " " +
                     std::to_string(reads.Integer(4)) + " disk " +
                     std::to_string(reads.Integer(5)));
    }
    return seen;
  }

  // The comments of the last read: "row name: comment" and "line n: text", the empty ones left out.
  std::vector<std::string> Comments() {
    DiskLibrary check(sqlite, libraryPath, DiskLibrary::Access::ReadExisting);
    Statement comments = check.database().Prepare(
        "SELECT 'row ' || row_number || ' ' || name || ': ' || comment FROM entry"
        " WHERE read_id = (SELECT max(id) FROM disk_read) AND comment <> ''"
        " UNION ALL SELECT 'line ' || line || ': ' || text FROM disk_comment"
        " WHERE read_id = (SELECT max(id) FROM disk_read) AND text <> ''");
    std::vector<std::string> seen;
    while (comments.Step()) seen.push_back(comments.Text(0));
    return seen;
  }

  std::string libraryPath;
  SqliteApi sqlite;  // what the checks read the file through
};

TEST_F(LibraryRecordsTest, EachReadDriveRecordsAReadOfTheSameDisk) {
  machine.Keys("R1R1");
  EXPECT_THROW(RunQuillmark(app()), ScriptExhausted);
  const std::string read = "A " + root + "/disk.img WORKDISK " + std::to_string(0x1234ABCD);
  // The label and the two files.
  EXPECT_EQ(Reads(), (std::vector<std::string>{read + " 3 disk 1", read + " 3 disk 1"}));
  EXPECT_EQ(library.Complaint(), "");
}

// A floppy drive is slow: the read and its recording (the serial number from the boot sector,
// every level of the disk) open the disk once, and so read its boot sector once.
TEST_F(LibraryRecordsTest, AReadDriveAndItsRecordingOpenTheDiskOnce) {
  machine.Keys("R1");
  const testing::FileWatch watch(root + "/disk.img");
  EXPECT_THROW(RunQuillmark(app()), ScriptExhausted);
  EXPECT_EQ(watch.Events().opens, 1);
  EXPECT_EQ(Reads(), (std::vector<std::string>{"A " + root + "/disk.img WORKDISK " +
                                               std::to_string(0x1234ABCD) + " 3 disk 1"}));
}

TEST_F(LibraryRecordsTest, EachCommentIsRecordedAsItsFieldIsAccepted) {
  // The rows: ONE.TXT, TWO.TXT, the label. The script ends inside the third field, as a crash
  // would end it: what was accepted before is in the library.
  machine.Keys("R1C1").Keys("one's\r").Keys("'; DROP TABLE entry; --\r").Keys("unfinished");
  EXPECT_THROW(RunQuillmark(app()), ScriptExhausted);
  EXPECT_EQ(Comments(), (std::vector<std::string>{"row 1 ONE.TXT     : one's",
                                                  "row 2 TWO.TXT     : '; DROP TABLE entry; --"}));
}

TEST_F(LibraryRecordsTest, DiskCommentLinesAreRecordedOneByOne) {
  machine.Keys("R1C2").Keys("top line\r").Keys("^centred\r").Keys("half");
  EXPECT_THROW(RunQuillmark(app()), ScriptExhausted);
  EXPECT_EQ(Comments(), (std::vector<std::string>{
                            "line 1: top line",
                            "line 2: " + std::string(23, ' ') + "centred",
                        }));
}

TEST_F(LibraryRecordsTest, AStarEndsTheWalkAndIsRecordedAsNoComment) {
  machine.Keys("R1C1").Keys("first\r").Keys("*\r");
  EXPECT_THROW(RunQuillmark(app()), ScriptExhausted);
  EXPECT_EQ(Comments(), (std::vector<std::string>{"row 1 ONE.TXT     : first"}));
  EXPECT_EQ(app().catalogue.row(2).comment, "");
}

// View files takes ONE.TXT out; the comments then typed go to the rows they were typed for,
// and the print records its settings and the row left off.
TEST_F(LibraryRecordsTest, APrintRecordsItsSettingsAndTheRowsLeftOff) {
  machine.Keys("R13").Press(Key::Char(' ')).Press(Key::Char('\r'));
  machine.Keys("C1").Keys("two\r").Keys("label\r");
  machine.Keys("F2S5L44\r").Keys("R2");
  EXPECT_THROW(RunQuillmark(app()), ScriptExhausted);
  EXPECT_EQ(app().catalogue.count, 2);
  EXPECT_EQ(Comments(),
            (std::vector<std::string>{"row 2 TWO.TXT     : two", "row 3 WORKDISK    : label"}));
  DiskLibrary check(sqlite, libraryPath, DiskLibrary::Access::ReadExisting);
  Statement print = check.database().Prepare(
      "SELECT config_name, stock, format, copies, port_target,"
      " (SELECT group_concat(row_number) FROM print_excluded WHERE print_id = p.id)"
      " FROM print_job p");
  ASSERT_TRUE(print.Step());
  EXPECT_EQ(print.Text(0), app().configName);
  EXPECT_EQ(print.Integer(1), 5);
  EXPECT_EQ(print.Integer(2), 2);
  EXPECT_EQ(print.Integer(3), app().copyCount);
  EXPECT_EQ(print.Text(4), root + "/LPT1.PRN");
  EXPECT_EQ(print.Text(5), "1");
  EXPECT_FALSE(print.Step());
  EXPECT_FALSE(Printed(1).empty());
}

// quillmark-library print gives, without the disk, the bytes Print Label gave for the same
// catalogue, comments and settings: a narrow stock that cuts a long disk comment, two copies.
TEST_F(LibraryRecordsTest, PrintingARecordedReadGivesWhatPrintLabelGave) {
  const std::string longLine(50, 'x');
  machine.Keys("R1C1").Keys("one's\r").Keys("'; DROP\r").Keys("\r");
  machine.Keys("C2").Keys(longLine + "\r").Keys("^mid\r\r\r\r");
  machine.Keys("F3S3L4").Press(Key::Char(8)).Keys("2\r").Keys("R2");
  EXPECT_THROW(RunQuillmark(app()), ScriptExhausted);
  ASSERT_EQ(app().copyCount, 2);
  const std::string printed = Printed(1);
  ASSERT_NE(printed.find(longLine.substr(0, 42)), std::string::npos);
  ASSERT_EQ(printed.find(longLine.substr(0, 43)), std::string::npos);  // cut to the stock

  const std::string tool = QM_BINARY_DIR "/src/quillmark-library";
  const std::string common = "QM4_LIBRARY='" + libraryPath + "' " + tool + " print WORKDISK" +
                             " --config '" + home + "/QUILMARK.CFG' --stock 3 --format 3";
  ASSERT_EQ(std::system((common + " --copies 2 --port '" + root + "/again.prn'").c_str()), 0);
  EXPECT_EQ(ReadFile(root + "/again.prn"), printed);
  ASSERT_EQ(std::system((common + " > '" + root + "/stdout.prn'").c_str()), 0);
  EXPECT_EQ(ReadFile(root + "/stdout.prn").size() * 2, printed.size());  // one copy
}

// Printed to a virtual printer on letter paper, a recorded read keeps every label whole on one
// sheet, as Print Label does: eleven copies of a one-inch label, ten to the first sheet.
TEST_F(LibraryRecordsTest, PrintingARecordedReadToAVirtualPrinterSplitsNoLabel) {
  machine.Keys("R1");
  EXPECT_THROW(RunQuillmark(app()), ScriptExhausted);
  const std::string pdf = root + "/again.pdf";
  const std::string tool = QM_BINARY_DIR "/src/quillmark-library";
  ASSERT_EQ(std::system(("QM4_LIBRARY='" + libraryPath + "' " + tool +
                         " print WORKDISK --config '" + home +
                         "/QUILMARK.CFG' --stock 1 --format 3 --copies 11 --port 'pdf:" + pdf + "'")
                            .c_str()),
            0);
  for (const int page : {1, 2}) {
    SCOPED_TRACE(page);
    const std::string text =
        testing::CommandOutput("pdftotext -f " + std::to_string(page) + " -l " +
                               std::to_string(page) + " '" + pdf + "' - | grep -c Total");
    EXPECT_EQ(std::stoi(text), page == 1 ? 10 : 1);
    const std::string headers =
        testing::CommandOutput("pdftotext -f " + std::to_string(page) + " -l " +
                               std::to_string(page) + " '" + pdf + "' - | grep -c Avail");
    EXPECT_EQ(headers, text) << "a label's header and its second line on different sheets";
  }
}

}  // namespace
}  // namespace quillmark
