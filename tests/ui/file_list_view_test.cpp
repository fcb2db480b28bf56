/*
 * Runs the file list on a scripted machine and checks which lines come back marked and what is
 * drawn. A test fills the table first and queues its keys, ending with Enter, before it calls the
 * view, which reads both.
 */
#include "ui/file_list_view.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/golden.h"
#include "support/scripted_machine.h"

namespace quillmark {
namespace {

// The list line of FILEn.TXT, n thousand bytes, as the catalogue writes it.
std::string Line(int n) {
  const std::string name = "FILE" + std::to_string(n) + ".TXT";
  const std::string size = std::to_string(n * 1000);
  // The name is padded to 14 columns and the size right-aligned in 7; with 24 for date and time
  // that makes 45. Both counts are unsigned, so n may not exceed 9999, whose size has 7 digits.
  return name + std::string(14 - name.size(), ' ') + std::string(7 - size.size(), ' ') + size +
         "   1-05-1992   1:05:08pm";
}

struct FileListViewTest : ::testing::Test {
  ScriptedMachine machine;
  Console console{machine};
  std::vector<std::string> lines;

  void Lines(int count) {
    lines.clear();
    // Numbering starts at 1, so mark i belongs to FILE(i+1).
    for (int n = 1; n <= count; ++n) lines.push_back(Line(n));
  }
  std::vector<bool> View(int rows) {
    return FileListView(console, 9, 16, {14, 4}, {15, 4},
                        {FrameStyle::DoubleHorizontal, Shadow::BelowLeft}, rows, lines);
  }
};

TEST_F(FileListViewTest, FileListView_ShrinksToItsRowsAndReturnsTheMarks) {
  Lines(5);
  ASSERT_EQ(lines.front().size(), 45u);
  machine.Press(Key::Extended(scan::kDown)).Keys(" ");
  machine.Press(Key::Extended(scan::kDown)).Press(Key::Extended(scan::kDown)).Keys(" \r");
  EXPECT_EQ(View(14), (std::vector<bool>{false, true, false, true, false}));
  testing::ExpectGolden("ui/file_list_view_five_rows.txt", machine.ScreenText());
}

TEST_F(FileListViewTest, FileListView_PagesThroughALongTable) {
  Lines(20);
  machine.Press(Key::Extended(scan::kEnd)).Keys(" \r");
  std::vector<bool> lastMarked(20, false);
  lastMarked.back() = true;
  EXPECT_EQ(View(14), lastMarked);
  EXPECT_EQ(machine.Text(9, 16, 3), "╒══");
  // The frame's top is row 9 and 14 list rows fill 10 to 23, which puts the bottom border on row
  // 24.
  EXPECT_EQ(machine.Text(24, 16, 3), "╘══");
  EXPECT_EQ(machine.Text(23, 17, 11), ">FILE20.TXT");
}

TEST_F(FileListViewTest, FileListView_NoLinesDrawNothing) {
  const std::string before = machine.ScreenText();
  // No key is queued, so a view that waited for one would throw.
  EXPECT_TRUE(View(14).empty());
  EXPECT_EQ(machine.ScreenText(), before);
}

}  // namespace
}  // namespace quillmark
