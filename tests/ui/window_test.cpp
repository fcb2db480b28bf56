/*
 * Draws windows and dividers on a blank page and reads back characters and attributes. Single
 * windows are checked cell by cell for their shadow, colours and joints; a page of mixed frames is
 * compared as text with a golden file, which leaves colours out.
 */
#include "ui/window.h"

#include <gtest/gtest.h>

#include "support/golden.h"
#include "support/scripted_machine.h"

namespace quillmark {
namespace {

struct WindowTest : ::testing::Test {
  ScriptedMachine machine;
  Console console{machine};
};

TEST_F(WindowTest, DrawWindow_ShadowFallsLeftAndBelow) {
  DrawWindow(console, {12, 20, 14, 61}, {FrameStyle::DoubleHorizontal, Shadow::BelowLeft}, {14, 1},
             "");
  EXPECT_EQ(
      machine.Text(12, 20, 42), "╒" + std::string() + [] {
        std::string s;
        for (int i = 0; i < 40; ++i) s += "═";
        return s;
      }() + "╕");
  EXPECT_EQ(machine.Text(13, 20, 1), "│");
  EXPECT_EQ(machine.Text(13, 61, 1), "│");
  EXPECT_EQ(machine.Text(14, 20, 1), "╘");
  EXPECT_EQ(machine.Text(14, 61, 1), "╛");
  const auto attr = [&](int r, int c) { return machine.Video().At(r, c).attr; };
  EXPECT_EQ(attr(12, 19), 0x07);  // the top row casts no shadow
  EXPECT_EQ(attr(13, 19), 0);
  EXPECT_EQ(attr(14, 19), 0);
  // The shadow is moved one column left and one row down. Below the window it covers columns 19 to
  // 59, so column 60 keeps the page's 0x07.
  for (int c = 19; c <= 59; ++c) EXPECT_EQ(attr(15, c), 0) << c;
  EXPECT_EQ(attr(15, 60), 0x07);
  EXPECT_EQ(attr(13, 30), 0x1E);
}

TEST_F(WindowTest, DrawWindow_NoFrameClearsAndIgnoresTitle) {
  // Foreground and background are both 2, giving 2 * 16 + 2 = 0x22. A title would be invisible in
  // these colours, but the text check would still find its letter.
  DrawWindow(console, {5, 10, 5, 14}, {FrameStyle::None}, {2, 2}, " T ");
  EXPECT_EQ(machine.Text(5, 9, 7), "       ");
  for (int c = 10; c <= 14; ++c) EXPECT_EQ(machine.Video().At(5, c).attr, 0x22);
  EXPECT_EQ(machine.Video().At(5, 15).attr, 0x07);
}

TEST_F(WindowTest, DrawWindow_FramesAndTitlesGolden) {
  DrawWindow(console, {1, 1, 25, 80}, {FrameStyle::None}, {2, 2}, "");
  DrawWindow(console, {2, 3, 6, 26}, {FrameStyle::Double}, {15, 1}, " Current Status ");
  DrawWindow(console, {2, 32, 3, 45}, {FrameStyle::DoubleHorizontal}, {15, 1},
             "");  // no middle rows
  DrawWindow(console, {8, 3, 12, 20}, {FrameStyle::DoubleVertical, Shadow::BelowLeft}, {0, 7},
             " Three ");
  DrawWindow(console, {8, 30, 12, 50}, {FrameStyle::Single}, {14, 4}, "");
  // Dividers come after their window, which would otherwise draw over them, and run from border to
  // border so that their ends replace frame cells with joints.
  DrawDivider(console, {10, 30, 10, 50}, FrameStyle::Single, Orientation::Horizontal, {14, 4});
  DrawDivider(console, {8, 40, 12, 40}, FrameStyle::Single, Orientation::Vertical, {14, 4});
  DrawWindow(console, {15, 10, 20, 70}, {FrameStyle::DoubleHorizontal}, {15, 1}, "");
  DrawDivider(console, {17, 10, 17, 70}, FrameStyle::DoubleHorizontal, Orientation::Horizontal,
              {15, 1});
  DrawDivider(console, {15, 30, 16, 30}, FrameStyle::DoubleHorizontal, Orientation::Vertical,
              {15, 1});  // only its two ends
  testing::ExpectGolden("ui/windows.txt", machine.ScreenText());
}

// No window is drawn here: the joints come from the frame style alone, not from what is already on
// the page.
TEST_F(WindowTest, DrawDivider_JoinsTheFrame) {
  DrawDivider(console, {6, 10, 6, 70}, FrameStyle::DoubleHorizontal, Orientation::Horizontal,
              {15, 1});
  EXPECT_EQ(machine.Text(6, 10, 1), "╞");
  for (int c = 11; c <= 69; ++c) EXPECT_EQ(machine.Text(6, c, 1), "═") << c;
  EXPECT_EQ(machine.Text(6, 70, 1), "╡");
  EXPECT_EQ(machine.Text(6, 71, 1), " ");
}

}  // namespace
}  // namespace quillmark
