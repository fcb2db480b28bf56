#include "ui/menu_bar.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/golden.h"
#include "support/scripted_machine.h"
#include "ui/mouse.h"

namespace quillmark {
namespace {

constexpr int kFg = 15, kBg = 2;
constexpr char kShade = '\xB1';
constexpr std::uint8_t kBarAttr = 0x4E, kTitleAttr = 0x4F, kHighlightAttr = 0x7F;

// The program's own menus, as the main loop fills them for drive A and the first stock.
MenuText ProgramMenus() {
  MenuText t;
  t[0] = {" R)ead  ", "Read Drive A", "Print Label", "View files"};
  t[0][10] = "Read directory from disk / Print label / View files";
  t[1] = {" C)omments  ", "Enter File Comments", "Enter Disk Comments"};
  t[1][10] = "Input Comments for Files and Disk";
  t[2] = {" F)ormat  ", "Name/Size/Date (16 files/label)", "Name/Size      (24 files/label)",
          "Name Only      (32 files/label)", "Name/Comment   ( 8 files/label)"};
  t[2][10] = "Select layout format of printed label";
  t[3] = {" S)ize  ",
          "3 1/2\"  x   15/16\" ",
          "4\"      x  1 7/16\" ",
          "2 3/4\"  x  2 3/4 \" ",
          "2 3/4\"  x  2\"      ",
          "3.5\" Disk Sleeve",
          "5.25\" Disk Insert"};
  t[3][10] = "Select label size";
  t[4] = {" L)oad/Edit  ", "Load Configuration File", "Edit Configuration File",
          "Select Printer Port", "Number of Copies"};
  t[4][10] = "Select / Edit configuration information";
  t[5] = {" D)rive  ", "Drive A    ", "Drive B   "};
  t[5][10] = "Select default disk drive";
  t[6] = {" Q)uit  ", "Quit Program", "Shell to DOS"};
  t[6][10] = "Quit program / Shell to DOS";
  return t;
}

std::string ProgramTitle() {
  std::string title = "\xB5 Quillmark v4.8 \xC6";
  return title + std::string(58, '\xCD');
}

struct MenuBarTest : ::testing::Test {
  ScriptedMachine machine;
  Console console{machine};
  MenuText menus = ProgramMenus();
  std::string title = ProgramTitle();
  bool mouse = true;

  MenuBarTest() {
    // The main screen's background pattern under the bar.
    machine.Video().cells().fill({static_cast<std::uint8_t>(kShade), 0x2F});
  }
  int Run(int reopenMenu, int reopenItem) {
    return MenuBar(console, menus, {{kFg, kBg}, kShade, title, reopenMenu, reopenItem, mouse});
  }
  void RunToWait(int reopenMenu, int reopenItem) {
    EXPECT_THROW(Run(reopenMenu, reopenItem), ScriptExhausted);
  }
  void Press(std::uint8_t scanCode, int times = 1) {
    for (int i = 0; i < times; ++i) machine.Press(Key::Extended(scanCode));
  }
  std::uint8_t Attr(int row, int column) { return machine.Video().At(row, column).attr; }
  // The highlighted item's row, read from the column of the item numbers.
  int HighlightedRow(int column) {
    int found = 0;
    for (int row = 5; row <= 13; ++row) {
      if (Attr(row, column) == kHighlightAttr) found = row;
    }
    return found;
  }
};

TEST_F(MenuBarTest, MenuBar_OpensReadAtEntry) {
  ASSERT_EQ(title.size(), 76u);
  RunToWait(0, 0);
  testing::ExpectGolden("ui/menu_bar_read.txt", machine.ScreenText());
  EXPECT_EQ(Attr(1, 1), kBarAttr);
  EXPECT_EQ(Attr(2, 10), kTitleAttr);  // C)omments, not selected
  for (int column = 2; column <= 8; ++column) EXPECT_EQ(Attr(2, column), kHighlightAttr);
  EXPECT_EQ(Attr(2, 9), kTitleAttr);  // the title's second trailing space stays red
  EXPECT_EQ(Attr(3, 4), kBarAttr);
  // Item 1 is highlighted over its number and text only.
  for (int column = 3; column <= 17; ++column) EXPECT_EQ(Attr(5, column), kHighlightAttr);
  EXPECT_EQ(Attr(5, 18), kBarAttr);
  EXPECT_EQ(Attr(6, 3), kBarAttr);
  EXPECT_EQ(Attr(11, 40), 0x2F);  // cleared rows in the screen colours
  EXPECT_EQ(Attr(12, 40), 0x2F);
  EXPECT_EQ(machine.Text(12, 40, 1), "▒");
}

TEST_F(MenuBarTest, MenuBar_PullDownColumn) {
  struct Case {
    const char* name;
    int menu;
    std::string before;  // the titles of the menus before it
    std::string item;
    int left;  // the column of the item numbers, D; the box starts one to its left
  };
  const Case cases[] = {
      {"menu 0 moves right to 3", 0, "", "Read Drive A", 3},
      {"menu 1 starts five left of its title", 1, " R)ead  ", "Enter File Comments", 5},
      {"a wide item keeps the box on the screen", 1, std::string(60, '-'), std::string(20, 'w'),
       56},
      {"at column 2 the box continues the bar's edge", 1, std::string(5, '-'), "item", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    machine = ScriptedMachine();
    MenuText t;
    if (c.menu == 1) t[0] = {c.before, "x"};
    t[c.menu] = {" M)enu  ", c.item};
    menus = t;
    RunToWait(c.menu, 1);
    const int width = static_cast<int>(c.item.size());
    EXPECT_EQ(machine.Text(4, c.left - 1, width + 6),
              (c.left == 2 ? "│" : "╕") + std::string(width + 4, ' ') + "╒");
    EXPECT_EQ(machine.Text(5, c.left - 1, width + 6), "│1. " + c.item + " │");
    EXPECT_EQ(
        machine.Text(6, c.left - 1, width + 6), "╘" + [&] {
          std::string s;
          for (int i = 0; i < width + 4; ++i) s += "═";
          return s;
        }() + "╛");
  }
}

TEST_F(MenuBarTest, MenuBar_Keys) {
  struct Case {
    const char* name;
    int menu, item;
    std::vector<Key> keys;
    int choice;
  };
  const Key right = Key::Extended(scan::kRight), left = Key::Extended(scan::kLeft);
  const Key up = Key::Extended(scan::kUp), down = Key::Extended(scan::kDown);
  const Key enter = Key::Char(keys::kEnter);
  const Case cases[] = {
      {"Esc", 2, 3, {Key::Char(keys::kEsc)}, -1},
      {"Enter", 2, 3, {enter}, 23},
      {"Right on the last menu", 6, 2, {right, enter}, 1},
      {"Left on the first menu", 0, 3, {left, enter}, 61},
      {"Right then Left", 1, 2, {right, left, enter}, 11},
      {"Up on the first item", 0, 1, {up, enter}, 3},
      {"Down on the last item", 0, 3, {down, enter}, 1},
      {"Down twice", 3, 1, {down, down, enter}, 33},
      {"start item beyond the count", 1, 7, {enter}, 11},
      {"start item 0", 4, 0, {enter}, 41},
      {"digit within the items", 4, 1, {Key::Char('3')}, 43},
      {"digit beyond the items", 4, 1, {Key::Char('7'), Key::Char('0'), enter}, 41},
      {"hot key", 0, 2, {Key::Char('s'), enter}, 31},
      {"hot key upper case", 0, 2, {Key::Char('Q'), Key::Char('2')}, 62},
      {"unknown keys are ignored",
       5,
       2,
       {Key::Char('z'), Key::Extended(scan::kF1), Key::Char('\t'), enter},
       52},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    machine = ScriptedMachine();
    for (const Key& key : c.keys) machine.Press(key);
    EXPECT_EQ(Run(c.menu, c.item), c.choice);
    EXPECT_TRUE(machine.scriptDone());
    EXPECT_TRUE(machine.tones().empty());
  }
}

TEST_F(MenuBarTest, MenuBar_HighlightWraps) {
  Press(scan::kUp);
  RunToWait(0, 1);
  EXPECT_EQ(HighlightedRow(3), 7);
  Press(scan::kDown);
  RunToWait(0, 3);
  EXPECT_EQ(HighlightedRow(3), 5);
  EXPECT_EQ(Attr(7, 3), kBarAttr);
}

TEST_F(MenuBarTest, MenuBar_SharedHotKeysVisitedInTurn) {
  menus = MenuText{};
  menus[0] = {" A)lpha  ", "a1"};
  menus[1] = {" B)eta  ", "b1", "b2"};
  menus[2] = {" a)gain  ", "c1", "c2", "c3"};
  menus[3] = {"  Z)ulu  ", "d1"};
  struct Case {
    const char* keys;
    int choice;
  };
  for (const Case& c : {Case{"a\r", 1}, Case{"aa\r", 21}, Case{"aaa\r", 1}, Case{"aza\r", 1},
                        Case{"aqa\r", 1}, Case{"z\r", 31}, Case{"ab\r", 11}}) {
    SCOPED_TRACE(c.keys);
    machine = ScriptedMachine();
    machine.Keys(c.keys);
    EXPECT_EQ(Run(1, 2), c.choice);
  }
  // Right leaves the match on the menu it opens, so its own letter opens it again first.
  machine = ScriptedMachine();
  machine.Press(Key::Extended(scan::kRight)).Keys("a\r");
  EXPECT_EQ(Run(1, 1), 21);
}

TEST_F(MenuBarTest, MenuBar_MenuWithoutItems) {
  menus[2] = {" F)ormat  "};
  menus[2][10] = "No formats";
  machine.Keys("f");
  RunToWait(0, 2);
  EXPECT_EQ(machine.Text(3, 4, 10), "No formats");
  for (int row = 5; row <= 11; ++row) EXPECT_EQ(machine.Text(row, 1, 80), std::string(80, ' '));
  // The stub the Read box leaves in the bar's bottom border is not mended.
  EXPECT_EQ(machine.Text(4, 1, 4), "╘   ");
  EXPECT_EQ(machine.Text(4, 24, 3), "═══");

  machine = ScriptedMachine();
  machine.Keys("\r");
  EXPECT_EQ(Run(2, 0), 21);
}

TEST_F(MenuBarTest, MenuBar_ShorterMenuLeavesItsBorder) {
  // Item 5 of S)ize, then L)oad/Edit with four items: its bottom border stays whole.
  Press(scan::kDown, 4);
  Press(scan::kRight);
  RunToWait(3, 1);
  EXPECT_EQ(machine.Text(9, 34, 29), "╘═══════════════════════════╛");
  EXPECT_EQ(HighlightedRow(35), 5);
}

TEST_F(MenuBarTest, MenuBar_MousePresses) {
  menus[4] = {" L)oad/Edit  ", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  struct Case {
    const char* name;
    int menu;         // open at the start, on item 2
    int row, column;  // 0-based, as the driver reports
    int choice;       // after the press (and its release) and Enter
  };
  const Case cases[] = {
      {"title letter acts as its hot key", 1, 1, 4, 1},
      {"title's first letter", 1, 1, 2, 1},
      {"title's last letter", 1, 1, 53, 51},
      {"space between titles", 1, 1, 7, 12},
      {"bar's left edge", 1, 1, 0, 12},
      {"item row", 4, 6, 10, 43},
      {"item row beyond the items", 1, 6, 10, 12},
      {"help line", 1, 2, 10, 12},
      {"bar's bottom border", 1, 3, 10, 12},
      {"shade character", 4, 11, 70, 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    machine = ScriptedMachine();
    machine.Video().cells().fill({static_cast<std::uint8_t>(kShade), 0x2F});
    machine.Click(c.row, c.column).Keys("\r");
    EXPECT_EQ(Run(c.menu, 2), c.choice);
  }

  // A press on an item chooses it at once, while the button is still down.
  machine = ScriptedMachine();
  machine.Mouse(12, 30, 1);
  EXPECT_EQ(Run(4, 1), 49);
  // A held press translates again on every poll: dragged from R)ead's title to D)rive's, it
  // leaves D)rive open.
  machine = ScriptedMachine();
  machine.Mouse(1, 4, 1).Mouse(1, 53, 1).Mouse(1, 53, 0).Keys("\r");
  EXPECT_EQ(Run(1, 2), 51);
  // Below the cleared rows the pattern shows, and presses there are ignored.
  machine = ScriptedMachine();
  machine.Video().cells().fill({static_cast<std::uint8_t>(kShade), 0x2F});
  machine.Click(12, 30).Keys("\r");
  EXPECT_EQ(Run(4, 1), 41);
}

// Waiting at the menu the program sleeps until the user does something: one wait with no
// deadline for all of a 20 s pause; with a title held down, one wait once its menu has been
// opened again, for as long as the button stays down and nothing moves.
TEST_F(MenuBarTest, MenuBar_SleepsUntilInput) {
  struct Case {
    const char* name;
    std::function<void(ScriptedMachine&)> script;
  };
  const Case cases[] = {
      {"nothing happens", [](ScriptedMachine& m) { m.Wait(20); }},
      {"D)rive's title held", [](ScriptedMachine& m) { m.Mouse(1, 53, 1).Wait(20); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    machine = ScriptedMachine();
    c.script(machine);
    RunToWait(0, 1);
    ASSERT_EQ(machine.waits().size(), 1u);
    EXPECT_FALSE(machine.waits()[0].until.has_value());
  }
  EXPECT_EQ(HighlightedRow(54), 5);  // D)rive is open, its first item highlighted
}

TEST_F(MenuBarTest, MenuBar_MouseIgnoredWithoutDriver) {
  // The button is held before the menu opens; read, it would keep reopening the menu under
  // the pointer.
  machine.Mouse(6, 10, 1);
  MouseStatus(console, false);
  machine.Keys("\r");
  mouse = false;
  EXPECT_EQ(Run(0, 2), 2);
}

TEST_F(MenuBarTest, MenuBar_PointerOnTheSelectedTitle) {
  machine.Keys("c");
  RunToWait(0, 1);
  const MouseReading reading = MouseStatus(console, false);
  EXPECT_EQ(reading.row, 1);
  EXPECT_EQ(reading.column, 13);  // screen column 14: four right of C)omments' column 10
}

TEST_F(MenuBarTest, MenuBar_TitleLine) {
  struct Case {
    int length;
    std::string left, right;
  };
  for (const Case& c : {Case{76, "╒═", "═╕"}, Case{75, "╒═", "══╕"}, Case{74, "╒══", "══╕"}}) {
    SCOPED_TRACE(c.length);
    machine = ScriptedMachine();
    title = "<" + std::string(c.length - 2, '-') + ">";
    RunToWait(0, 1);
    EXPECT_EQ(machine.RowText(1), c.left + title + c.right);
  }
}

TEST_F(MenuBarTest, MenuBar_HelpLineWipesAboutSeventyColumns) {
  menus[1][10] = std::string(51, 'h');
  menus[0][10] = std::string(70, 'x');
  machine.Keys("c");
  RunToWait(0, 1);
  EXPECT_EQ(machine.Text(3, 4, 69), menus[1][10] + std::string(18, ' '));
  // An odd length leaves the last column of the longer help line before it.
  EXPECT_EQ(machine.Text(3, 73, 1), "x");
  EXPECT_EQ(Attr(3, 72), kBarAttr);
}

}  // namespace
}  // namespace quillmark
