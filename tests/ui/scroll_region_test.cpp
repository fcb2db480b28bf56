#include "ui/scroll_region.h"

#include <gtest/gtest.h>

#include "support/scripted_machine.h"

namespace quillmark {
namespace {

// A page whose every cell names its row (a letter) and carries the row number as attribute, so
// that moved lines can be told apart; the cell above and left of the rectangle (3, 5)-(6, 10)
// has an attribute of its own.
struct Page {
  ScriptedMachine machine;
  Console console{machine};
  Page() {
    for (int row = 1; row <= VideoPage::kRows; ++row) {
      for (int column = 1; column <= VideoPage::kColumns; ++column) {
        machine.Video().At(row, column) = {static_cast<std::uint8_t>('a' + row - 1),
                                           static_cast<std::uint8_t>(row)};
      }
    }
    machine.Video().At(2, 4).attr = 0x5A;
  }
  // Rows 2-7 of columns 4-11: the rectangle and one cell around it.
  std::vector<std::string> Around() const {
    std::vector<std::string> rows;
    for (int row = 2; row <= 7; ++row) rows.push_back(machine.Text(row, 4, 8));
    return rows;
  }
  int Attr(int row, int column) { return machine.Video().At(row, column).attr; }
};

TEST(ScrollRegionTest, ScrollRegion_MovesTheRectangle) {
  struct Case {
    const char* name;
    int lines, direction;
    std::vector<std::string> rows;
    int freedRow;
    int attrOfRow3;  // where row 3's cells came from
  };
  const Case cases[] = {
      {"up one line",
       1,
       1,
       {"bbbbbbbb", "cddddddc", "deeeeeed", "effffffe", "fnew   f", "gggggggg"},
       6,
       4},
      {"down one line",
       1,
       -1,
       {"bbbbbbbb", "cnew   c", "dccccccd", "edddddde", "feeeeeef", "gggggggg"},
       3,
       0x5A},
      {"up two lines",
       2,
       1,
       {"bbbbbbbb", "ceeeeeec", "dffffffd", "e      e", "fnew   f", "gggggggg"},
       6,
       5},
      {"more lines than it holds",
       9,
       -1,
       {"bbbbbbbb", "cnew   c", "d      d", "e      e", "f      f", "gggggggg"},
       3,
       0x5A},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Page page;
    ScrollRegion(page.console, {3, 5, 6, 10}, c.lines, c.direction, "new");
    EXPECT_EQ(page.Around(), c.rows);
    for (int column = 5; column <= 10; ++column) {
      EXPECT_EQ(page.Attr(c.freedRow, column), 0x5A) << column;
      EXPECT_EQ(page.Attr(3, column), c.attrOfRow3) << column;
    }
    EXPECT_EQ(page.Attr(c.freedRow, 4), c.freedRow);
    EXPECT_EQ(page.Attr(c.freedRow, 11), c.freedRow);
  }
}

TEST(ScrollRegionTest, ScrollRegion_OtherDirectionsDoNothing) {
  for (int direction : {0, 2, -2}) {
    SCOPED_TRACE(direction);
    Page page;
    const std::string before = page.machine.ScreenText();
    ScrollRegion(page.console, {3, 5, 6, 10}, 1, direction, "new");
    EXPECT_EQ(page.machine.ScreenText(), before);
  }
}

TEST(ScrollRegionTest, ScrollRegion_AtThePageCornerStaysOnThePage) {
  Page page;
  ScrollRegion(page.console, {1, 1, 2, 80}, 1, 1, "top");
  EXPECT_EQ(page.machine.Text(1, 1, 3), "bbb");
  EXPECT_EQ(page.machine.Text(2, 1, 4), "top ");
  EXPECT_EQ(page.machine.Text(3, 1, 1), "c");
}

}  // namespace
}  // namespace quillmark
