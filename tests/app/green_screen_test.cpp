/*
 * Checks the two opening steps in turn on one console: the first clear hides the cursor and blanks
 * the page in attribute 0x07, then the paint turns every cell to 0x2F and leaves 15 on 2 as the
 * current colours.
 */
#include "app/green_screen.h"

#include <gtest/gtest.h>

#include "support/scripted_machine.h"

namespace quillmark {
namespace {

std::string Grid(std::uint8_t attr) {
  std::string row;
  // Any value other than 0x07 gives the 2f grid.
  for (int column = 0; column < 80; ++column) row += attr == 0x07 ? "07" : "2f";
  std::string grid;
  for (int r = 0; r < 25; ++r) grid += row + "\n";
  return grid;
}

TEST(GreenScreen, StartClearsInTheStartingColoursThenPaintsWhiteOnGreen) {
  ScriptedMachine machine;
  Console console(machine);
  // A stray character and a visible cursor make a clear that does nothing fail.
  machine.Video().At(3, 3) = {'x', 0x4E};
  machine.Video().cursorShape = CursorShape::Underline;

  ClearStartScreen(console);
  EXPECT_EQ(machine.Video().cursorShape, CursorShape::Hidden);
  EXPECT_EQ(machine.RowText(3), std::string(80, ' '));
  EXPECT_EQ(machine.AttributeGrid(), Grid(0x07));

  PaintGreenScreen(console);
  EXPECT_EQ(machine.AttributeGrid(), Grid(0x2F));
  EXPECT_EQ(console.fg(), 15);
  EXPECT_EQ(console.bg(), 2);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(machine.RowText(row), std::string(80, ' '));
}

}  // namespace
}  // namespace quillmark
