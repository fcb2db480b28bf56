/*
 * Checks the console helpers against a scripted machine: placed and centred printing, writing
 * straight to the video page, the error tone and the mouse calls. The tests compare what stands on
 * the page with what the console remembers, because PrintAt moves the console's colour and
 * position along while VideoWrite leaves them alone.
 */
#include "ui/screen.h"

#include <gtest/gtest.h>

#include "platform/machine/failure.h"
#include "support/scripted_machine.h"
#include "ui/mouse.h"

namespace quillmark {
namespace {

struct ScreenTest : ::testing::Test {
  ScriptedMachine machine;
  Console console{machine};
};

TEST_F(ScreenTest, PrintAt_CentresOnColumnForty) {
  struct Case {
    const char* text;
    int column;
  };
  // Column 0 asks for centring: the start is 40 less half the length, rounded down, so 10 and 11
  // characters both start at 40 - 5 = 35.
  for (const Case& c : {Case{"x", 40}, Case{"0123456789", 35}, Case{"0123456789A", 35}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(PrintAt(console, {3, 0}, {14, 1}, c.text), c.column);
    EXPECT_EQ(machine.Text(3, c.column, 1), std::string(1, c.text[0]));
    EXPECT_EQ(console.column(), c.column + static_cast<int>(std::string(c.text).size()));
  }
}

TEST_F(ScreenTest, PrintAt_LeavesColourAndPositionSet) {
  PrintAt(console, {5, 10}, {30, 9}, "ab");
  // The console keeps the numbers as given; they are reduced only in the attribute byte.
  EXPECT_EQ(console.fg(), 30);
  EXPECT_EQ(console.bg(), 9);
  EXPECT_EQ(console.row(), 5);
  EXPECT_EQ(console.column(), 12);
  // bg 9 shows as 1, fg 30 blinks as 14.
  EXPECT_EQ(machine.Video().At(5, 10).attr, 0x80 | 0x10 | 14);
}

TEST_F(ScreenTest, PrintAt_EmptyTextPrintsNothing) {
  const auto before = machine.ScreenText();
  PrintAt(console, {1, 0}, {7, 0}, "");
  EXPECT_EQ(machine.ScreenText(), before);
}

TEST_F(ScreenTest, PrintAt_CentredTextWiderThanTheScreenStaysOnThePage) {
  // A file name typed on the command line can make a centred message of any length; its
  // start falls left of column 1 and is not shown.
  std::string text;
  for (int i = 0; i < 90; ++i) text += static_cast<char>('a' + i % 26);
  // 40 - 90 / 2 = -5, so the first six characters fall in columns -5 to 0 and are lost. Row 1
  // takes the next 80, and the last four wrap to row 2, leaving the console in column 5.
  EXPECT_EQ(PrintAt(console, {1, 0}, {7, 0}, text), -5);
  EXPECT_EQ(machine.RowText(1), text.substr(6, 80));
  EXPECT_EQ(machine.Text(2, 1, 5), text.substr(86) + " ");
  EXPECT_EQ(console.row(), 2);
  EXPECT_EQ(console.column(), 5);
  // The page's own cursor is untouched.
  EXPECT_EQ(machine.Video().cursorRow, 1);
  EXPECT_EQ(machine.Video().cursorColumn, 1);
  EXPECT_EQ(machine.Video().cursorShape, CursorShape::Hidden);
}

TEST_F(ScreenTest, PrintAt_ColourOutOfRangeIsFailureFive) {
  // One step past each upper limit, and one below zero: the foreground ends at 31 and the
  // background at 15.
  for (auto [fg, bg] : {std::pair{32, 0}, std::pair{-1, 0}, std::pair{7, 16}}) {
    try {
      PrintAt(console, {1, 1}, {fg, bg}, "x");
      ADD_FAILURE() << fg << " on " << bg << " accepted";
    } catch (const Failure& f) {
      EXPECT_EQ(f.number(), 5);
    }
  }
}

TEST_F(ScreenTest, VideoWrite_WrapsToNextRowAndKeepsConsole) {
  console.SetColour(3, 4);
  console.Locate(7, 7);
  VideoWrite(console, "ABCDE", 10, 78, 0x1E);
  EXPECT_EQ(machine.Text(10, 78, 3), "ABC");
  EXPECT_EQ(machine.Text(11, 1, 2), "DE");
  EXPECT_EQ(machine.Video().At(11, 2).attr, 0x1E);
  EXPECT_EQ(console.fg(), 3);
  EXPECT_EQ(console.row(), 7);
  EXPECT_EQ(console.column(), 7);
}

TEST_F(ScreenTest, VideoWrite_EmptyTextChangesNothing) {
  const auto before = machine.AttributeGrid();
  VideoWrite(console, "", 1, 1, 0x70);
  EXPECT_EQ(machine.AttributeGrid(), before);
}

TEST_F(ScreenTest, ErrorTone_PlaysThreeTicks) {
  ErrorTone(console);
  EXPECT_EQ(machine.tones(), (std::vector<RecordedTone>{{1000, 1}, {1500, 1}, {600, 1}}));
}

TEST_F(ScreenTest, MouseStatus_ButtonsAndCells) {
  struct Case {
    int buttons;
    bool down;
  };
  // Only the buttons worth 1 and 2 count as down; 4 on its own does not.
  for (const Case& c :
       {Case{1, true}, Case{2, true}, Case{3, true}, Case{4, false}, Case{0, false}}) {
    SCOPED_TRACE(c.buttons);
    machine.Mouse(24, 79, c.buttons);
    const MouseReading r = MouseStatus(console, true);
    EXPECT_EQ(r.down, c.down);
    EXPECT_EQ(r.column, 79);
    EXPECT_EQ(r.row, 24);
  }
}

// MouseMoveTo counts cells from 1 and a reading counts from 0, so (12, 40) comes back as row 11,
// column 39.
TEST_F(ScreenTest, MouseMoveTo_PutsPointerOnCell) {
  MouseMoveTo(console, 12, 40);
  const MouseReading r = MouseStatus(console, false);
  EXPECT_EQ(r.row, 11);
  EXPECT_EQ(r.column, 39);
  MouseMoveTo(console, 1, 1);
  const MouseRegisters origin = MouseCall(console, {3, 0, 0, 0});
  EXPECT_EQ(origin.cx, 0);
  EXPECT_EQ(origin.dx, 0);
}

TEST_F(ScreenTest, MouseDetect_TrueWhenTheDriverAnswers) {
  EXPECT_TRUE(MouseDetect(console));
}

TEST_F(ScreenTest, Mouse_WithoutDriverReportsUpAndNo) {
  machine.SetMouseInstalled(false);
  EXPECT_FALSE(MouseDetect(console));
  // Even a scripted press has to read as up while no driver is installed.
  machine.Mouse(3, 3, 1);
  EXPECT_FALSE(MouseStatus(console, false).down);
}

}  // namespace
}  // namespace quillmark
