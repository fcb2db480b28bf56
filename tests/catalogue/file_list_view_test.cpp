#include "catalogue/file_list_view.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/golden.h"
#include "support/scripted_machine.h"

namespace quillmark {
namespace {

TEST(SizeColumn, FitsEverySizeIntoSevenColumns) {
  struct Case {
    const char* sizeText;
    const char* shown;
  };
  const Case cases[] = {
      {" 1234", "   1234"},    // as a directory listing gives it
      {"   1234", "   1234"},  // as a catalogue row holds it
      {" 0", "      0"},          {"", "       "},
      {" 1457664", "1457664"},    {" 9999999", "9999999"},
      {" 10000000", "  9766K"},                              // 9765.6 K rounded up
      {" 12345678", " 12057K"},   {" 12288000", " 12000K"},  // an exact number of K is not rounded
      {" 1023998976", "999999K"},                            // the largest K that fits
      {" 1023998977", "   977M"},                            // one byte more: 976.6 M rounded up
      {" 2147483647", "  2048M"}, {"  <DIR>", "  <DIR>"},
      {" ABCDEFGHIJ", "DEFGHIJ"},  // not a number: its last seven characters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sizeText);
    EXPECT_EQ(SizeColumn(c.sizeText), c.shown);
  }
}

FileEntry Row(const char* name, const char* size, const char* attributes) {
  return {name, " 1-05-1992", " 1:05:08pm", size, attributes, "a comment"};
}

TEST(FileListLine, LaysOutNameSizeDateAndTime) {
  struct Case {
    FileEntry row;
    const char* line;
  };
  const Case cases[] = {
      {Row("README.TXT  ", " 1234", "_____A"), "README.TXT       1234   1-05-1992   1:05:08pm"},
      {Row("DOCS        ", " 0", "____D_"), "DOCS            <DIR>   1-05-1992   1:05:08pm"},
      {Row("LABELNAM.E12", " 0", "___V__"), "LABELNAM.E12    <VOL>   1-05-1992   1:05:08pm"},
      {Row("HUGE.ARC    ", " 12345678", "R____A"), "HUGE.ARC       12057K   1-05-1992   1:05:08pm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row.name);
    const std::string line = FileListLine(c.row);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(line.size(), 45u);
  }
}

struct FileListViewTest : ::testing::Test {
  ScriptedMachine machine;
  Console console{machine};
  std::vector<FileEntry> table;

  void Rows(int count) {
    table.clear();
    for (int i = 1; i <= count; ++i) {
      table.push_back(Row(("FILE" + std::to_string(i) + ".TXT   ").c_str(),
                          (" " + std::to_string(i * 1000)).c_str(), "_____A"));
    }
  }
  std::vector<bool> View(int rows) {
    return FileListView(console, 9, 16, {14, 4}, {15, 4},
                        {FrameStyle::DoubleHorizontal, Shadow::BelowLeft}, rows, table);
  }
};

TEST_F(FileListViewTest, FileListView_ShrinksToItsRowsAndReturnsTheMarks) {
  Rows(5);
  table.push_back({});             // the first empty name ends the list
  table.push_back(table.front());  // so this row is never shown
  machine.Press(Key::Extended(scan::kDown)).Keys(" ");
  machine.Press(Key::Extended(scan::kDown)).Press(Key::Extended(scan::kDown)).Keys(" \r");
  EXPECT_EQ(View(14), (std::vector<bool>{false, true, false, true, false}));
  testing::ExpectGolden("catalogue/file_list_view_five_rows.txt", machine.ScreenText());
}

TEST_F(FileListViewTest, FileListView_PagesThroughALongTable) {
  Rows(20);
  machine.Press(Key::Extended(scan::kEnd)).Keys(" \r");
  std::vector<bool> lastMarked(20, false);
  lastMarked.back() = true;
  EXPECT_EQ(View(14), lastMarked);
  EXPECT_EQ(machine.Text(9, 16, 3), "╒══");
  EXPECT_EQ(machine.Text(24, 16, 3), "╘══");
  EXPECT_EQ(machine.Text(23, 17, 11), ">FILE20.TXT");
}

TEST_F(FileListViewTest, FileListView_AnEmptyTableDrawsNothing) {
  const std::string before = machine.ScreenText();
  table.resize(3);
  EXPECT_TRUE(View(14).empty());
  EXPECT_EQ(machine.ScreenText(), before);
  table.clear();
  EXPECT_TRUE(View(14).empty());
}

}  // namespace
}  // namespace quillmark
