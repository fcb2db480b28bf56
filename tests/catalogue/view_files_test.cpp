#include "catalogue/view_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/dos_stamp.h"
#include "support/golden.h"
#include "support/scripted_machine.h"

namespace quillmark {
namespace {

constexpr std::uint8_t kUpdatingAttr = 0x80 | 0x40 | 11;  // blinking light cyan on red

FileEntry File(const std::string& name, std::uint32_t size, const char* comment) {
  return {
      name, testing::DosDate(1992, 1, 5), testing::DosTime(13, 5, 8), size, {kDosArchive}, comment,
      ""};
}

// A read disk of `count` rows: a directory first, then files, each with a comment.
Catalogue ReadDisk(int count) {
  Catalogue catalogue;
  catalogue.row(1) = {
      "DOCS        ", std::nullopt, testing::DosTime(9, 26, 54), 0, {kDosDirectory}, "c1", ""};
  for (int i = 2; i <= count; ++i) {
    const std::string n = std::to_string(i);
    catalogue.row(i) =
        File("FILE" + std::string(2 - n.size(), '0') + n + ".TXT  ", 1234, ("c" + n).c_str());
  }
  catalogue.count = count;
  catalogue.disk = {"DISK", CalendarDate{2026, 12, 20}, 1457664, 1000, count, {"a disk comment"}};
  return catalogue;
}

struct ViewFilesTest : ::testing::Test {
  ScriptedMachine machine;
  Console console{machine};

  void Down(int times) {
    for (int i = 0; i < times; ++i) machine.Press(Key::Extended(scan::kDown));
  }
  // Which rows of the original catalogue are left, by their comments.
  static std::string Left(const Catalogue& catalogue) {
    std::string text;
    for (int i = 1; i <= catalogue.count; ++i) text += catalogue.row(i).comment + " ";
    return text;
  }
};

TEST_F(ViewFilesTest, ViewFiles_RemovesTheMarkedRows) {
  struct Case {
    const char* name;
    std::vector<int> marked;  // list lines to mark, in order
    const char* left;
  };
  const Case cases[] = {
      {"rows 2 and 3", {2, 3}, "c1 c4 c5 "},
      {"the last row", {5}, "c1 c2 c3 c4 "},
      {"the directory row", {1}, "c2 c3 c4 c5 "},
      {"every row", {1, 2, 3, 4, 5}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    machine = ScriptedMachine();
    int line = 1;
    for (int mark : c.marked) {
      Down(mark - line);
      machine.Keys(" ");
      line = mark;
    }
    machine.Keys("\r");
    Catalogue catalogue = ReadDisk(5);
    ViewFiles(console, catalogue);
    EXPECT_EQ(Left(catalogue), c.left);
    EXPECT_EQ(catalogue.count, 5 - static_cast<int>(c.marked.size()));
    EXPECT_EQ(catalogue.disk.filesRead, 5);
    for (std::size_t i = catalogue.count; i < catalogue.entries.size(); ++i) {
      EXPECT_EQ(catalogue.entries[i], FileEntry{}) << "row " << i + 1;
    }
    EXPECT_EQ(machine.Text(8, 17, 47), "                    UPDATING                   ");
    EXPECT_EQ(machine.Video().At(8, 40).attr, kUpdatingAttr);
  }
}

TEST_F(ViewFilesTest, ViewFiles_EnterWithoutMarksChangesNothing) {
  machine.Press(Key::Extended(scan::kEnd)).Keys("\r");
  Catalogue catalogue = ReadDisk(5);
  const Catalogue before = catalogue;
  ViewFiles(console, catalogue);
  EXPECT_EQ(catalogue.entries, before.entries);
  EXPECT_EQ(catalogue.count, 5);
  EXPECT_EQ(machine.Text(8, 18, 44), "───── Press ENTER to exit to main menu ─────");
}

// Five rows shrink the list window to five lines.
TEST_F(ViewFilesTest, ViewFiles_TheWindowAndAShortList) {
  Down(1);
  machine.Keys(" ");
  Down(1);
  machine.Keys(" ");
  Catalogue catalogue = ReadDisk(5);
  EXPECT_THROW(ViewFiles(console, catalogue), ScriptExhausted);
  testing::ExpectGolden("catalogue/view_files_five_rows.txt", machine.ScreenText());
}

// Twenty rows fill 14 lines to row 24; leaving clears row 16 and rows 24-25 in brown on green.
TEST_F(ViewFilesTest, ViewFiles_AFullListAndTheClearedStrips) {
  Catalogue catalogue = ReadDisk(20);
  EXPECT_THROW(ViewFiles(console, catalogue), ScriptExhausted);
  EXPECT_EQ(machine.Text(24, 15, 3), " ╘═");
  EXPECT_EQ(machine.Text(23, 17, 12), " FILE14.TXT ");

  machine = ScriptedMachine();
  machine.Press(Key::Extended(scan::kPgDn)).Keys(" \r");
  ViewFiles(console, catalogue);
  EXPECT_EQ(catalogue.count, 19);
  EXPECT_EQ(catalogue.row(15).name, "FILE16.TXT  ");
  testing::ExpectGolden("catalogue/view_files_after.txt", machine.ScreenText());
  for (int row : {16, 24, 25}) {
    EXPECT_EQ(machine.RowText(row), std::string(80, ' '));
    for (int column = 1; column <= 80; ++column) {
      EXPECT_EQ(machine.Video().At(row, column).attr, 0x26) << row << "," << column;
    }
  }
}

TEST_F(ViewFilesTest, ViewFiles_NoDiskReadYet) {
  machine.Keys("x");
  Catalogue catalogue;
  catalogue.disk.diskComments[0] = "kept";
  ViewFiles(console, catalogue);
  EXPECT_EQ(machine.tones().size(), 3u);
  EXPECT_EQ(machine.Text(12, 9, 3), "┌──");
  EXPECT_NE(machine.RowText(13).find("You must READ a disk first!"), std::string::npos);
  EXPECT_TRUE(machine.scriptDone());
  EXPECT_EQ(machine.RowText(7), std::string(80, ' '));  // no list window
}

// A disk read that found nothing: no list is drawn and nothing is removed.
TEST_F(ViewFilesTest, ViewFiles_AnEmptyDisk) {
  Catalogue catalogue = ReadDisk(1);
  catalogue.entries[0] = {};
  catalogue.count = 0;
  ViewFiles(console, catalogue);
  EXPECT_EQ(catalogue.count, 0);
  EXPECT_EQ(machine.RowText(10), std::string(80, ' '));
  EXPECT_NE(machine.RowText(8).find("Press ENTER"), std::string::npos);
}

// A disk that measures no bytes at all (a host directory on a file system that counts none) has
// still been read: its files are listed.
TEST_F(ViewFilesTest, ViewFiles_ADiskOfNoBytesHasBeenRead) {
  Catalogue catalogue = ReadDisk(3);
  catalogue.disk.totalBytes = 0;
  catalogue.disk.freeBytes = 0;
  machine.Keys("\r");
  ViewFiles(console, catalogue);
  EXPECT_TRUE(machine.tones().empty());
  EXPECT_NE(machine.RowText(8).find("Press ENTER"), std::string::npos);
  EXPECT_EQ(catalogue.count, 3);
}

}  // namespace
}  // namespace quillmark
