/*
 * Checks the file list at two levels: the text that FileListLine makes of one row, and the window
 * in which FileListView lets the user mark rows. The view tests fill a table, script the keys and
 * then compare the returned marks and the screen. FileListView returns one mark for each listed
 * row, in table order, once Enter is pressed.
 */
#include "catalogue/file_list_view.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/dos_stamp.h"
#include "support/golden.h"
#include "support/scripted_machine.h"

namespace quillmark {
namespace {

FileEntry Row(const char* name, std::uint32_t size, std::uint8_t attributes) {
  return {name,
          testing::DosDate(1992, 1, 5),
          testing::DosTime(13, 5, 8),
          size,
          {attributes},
          "a comment",
          ""};
}

TEST(FileListLine, LaysOutNameSizeDateAndTime) {
  struct Case {
    FileEntry row;
    const char* line;
  };
  // The size column shows <DIR> or <VOL> for those entries, and a large size in K, rounded up
  // here: 12345678 / 1024 is 12056.3, shown as 12057K.
  const Case cases[] = {
      {Row("README.TXT  ", 1234, kDosArchive), "README.TXT       1234   1-05-1992   1:05:08pm"},
      {Row("DOCS        ", 0, kDosDirectory), "DOCS            <DIR>   1-05-1992   1:05:08pm"},
      {Row("LABELNAM.E12", 0, kDosVolumeLabel), "LABELNAM.E12    <VOL>   1-05-1992   1:05:08pm"},
      {Row("HUGE.ARC    ", 12345678, kDosReadOnly | kDosArchive),
       "HUGE.ARC       12057K   1-05-1992   1:05:08pm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row.name);
    const std::string line = FileListLine(c.row);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(line.size(), 45u);
  }
}

// A catalogued directory keeps no date; the line keeps its columns.
TEST(FileListLine, ARowWithoutADateShowsBlanks) {
  FileEntry row = Row("DOCS        ", 0, kDosDirectory);
  row.date.reset();
  EXPECT_EQ(FileListLine(row), "DOCS            <DIR>               1:05:08pm");
}

struct FileListViewTest : ::testing::Test {
  ScriptedMachine machine;
  Console console{machine};
  std::vector<FileEntry> table;

  void Rows(int count) {
    table.clear();
    for (int i = 1; i <= count; ++i) {
      table.push_back(Row(("FILE" + std::to_string(i) + ".TXT   ").c_str(),
                          static_cast<std::uint32_t>(i * 1000), kDosArchive));
    }
  }
  // The frame's top left corner is at row 9, column 16. rows is the most lines shown at once; a
  // shorter list gets a smaller window.
  std::vector<bool> View(int rows) {
    return FileListView(console, 9, 16, {14, 4}, {15, 4},
                        {FrameStyle::DoubleHorizontal, Shadow::BelowLeft}, rows, table);
  }
};

TEST_F(FileListViewTest, FileListView_ShrinksToItsRowsAndReturnsTheMarks) {
  Rows(5);
  table.push_back({});             // the first empty name ends the list
  table.push_back(table.front());  // so this row is never shown
  // Down goes to row 2 and the blank marks it without moving on, so two more Downs reach row 4.
  machine.Press(Key::Extended(scan::kDown)).Keys(" ");
  machine.Press(Key::Extended(scan::kDown)).Press(Key::Extended(scan::kDown)).Keys(" \r");
  EXPECT_EQ(View(14), (std::vector<bool>{false, true, false, true, false}));
  testing::ExpectGolden("catalogue/file_list_view_five_rows.txt", machine.ScreenText());
}

TEST_F(FileListViewTest, FileListView_PagesThroughALongTable) {
  Rows(20);
  machine.Press(Key::Extended(scan::kEnd)).Keys(" \r");
  // The marks cover all 20 rows, not just the 14 in the window.
  std::vector<bool> lastMarked(20, false);
  lastMarked.back() = true;
  EXPECT_EQ(View(14), lastMarked);
  EXPECT_EQ(machine.Text(9, 16, 3), "╒══");
  EXPECT_EQ(machine.Text(24, 16, 3), "╘══");
  // The frame is on rows 9 and 24, which leaves rows 10 to 23 for the 14 lines; after End the last
  // file is on the lowest.
  EXPECT_EQ(machine.Text(23, 17, 11), ">FILE20.TXT");
}

TEST_F(FileListViewTest, FileListView_AnEmptyTableDrawsNothing) {
  const std::string before = machine.ScreenText();
  // Three rows with empty names: the first one already ends the list, so it counts as empty. No
  // keys are scripted, as the view returns without asking for one.
  table.resize(3);
  EXPECT_TRUE(View(14).empty());
  EXPECT_EQ(machine.ScreenText(), before);
  table.clear();
  EXPECT_TRUE(View(14).empty());
}

}  // namespace
}  // namespace quillmark
