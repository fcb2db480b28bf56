/*
 * Checks the words of the menu bar, which BuildMenuText makes from the settings, and the title
 * shown with it. Only the label size and the drive are varied here: the size decides the file
 * counts in the Format menu and the drive appears in the first Read item. The tables compare the
 * strings themselves; the last test passes them to MenuBar on a scripted machine and compares the
 * screen with golden files.
 */
#include "app/menu_texts.h"

#include <gtest/gtest.h>

#include "support/golden.h"
#include "support/scripted_machine.h"

namespace quillmark {
namespace {

// The format stays at 1, so a difference between two menu texts comes from the size or the drive.
Settings SizeAndDrive(int size, const std::string& drive) {
  Settings settings;
  settings.labelSize = size;
  settings.labelFormat = 1;
  settings.driveLetter = drive;
  return settings;
}

TEST(MenuTexts, ReadItemNamesTheDrive) {
  EXPECT_EQ(BuildMenuText(SizeAndDrive(1, "B"))[0][1], "Read Drive B");
}

TEST(MenuTexts, FormatItemsFollowTheSize) {
  struct Case {
    int size;
    const char* items[4];
  };
  // The counts follow no single rule. For size 1 they are 8 times 2, 3, 4 and 1, for size 3 they
  // are 11 times 2, 4, 6 and 1, and for size 5 the first is 72 although the last is 39. Sizes 5
  // and 6 pad to three digits so that the brackets stay in line.
  const Case cases[] = {
      {1,
       {"Name/Size/Date (16 files/label)", "Name/Size      (24 files/label)",
        "Name Only      (32 files/label)", "Name/Comment   ( 8 files/label)"}},
      {2,
       {"Name/Size/Date (26 files/label)", "Name/Size      (39 files/label)",
        "Name Only      (52 files/label)", "Name/Comment   (13 files/label)"}},
      {3,
       {"Name/Size/Date (22 files/label)", "Name/Size      (44 files/label)",
        "Name Only      (66 files/label)", "Name/Comment   (11 files/label)"}},
      {4,
       {"Name/Size/Date (20 files/label)", "Name/Size      (40 files/label)",
        "Name Only      (60 files/label)", "Name/Comment   (10 files/label)"}},
      {5,
       {"Name/Size/Date ( 72 files/label)", "Name/Size      (117 files/label)",
        "Name Only      (156 files/label)", "Name/Comment   ( 39 files/label)"}},
      {6,
       {"Name/Size/Date (110 files/label)", "Name/Size      (165 files/label)",
        "Name Only      (220 files/label)", "Name/Comment   ( 55 files/label)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const MenuText text = BuildMenuText(SizeAndDrive(c.size, "A"));
    // Menu 2 is Format. Its entry 0 is the title, so item f is compared with items[f - 1].
    for (int f = 1; f <= 4; ++f) EXPECT_EQ(text[2][f], c.items[f - 1]);
    // An empty string follows the last item: there are four formats for each size.
    EXPECT_EQ(text[2][5], "");
  }
}

TEST(MenuTexts, EveryMenuWithItsTitleItemsAndHelpLine) {
  // Each row is the title, nine places for items and the help line, 11 strings in all. Unused
  // places are empty, and the help line keeps the last place however few items there are.
  const std::array<std::string, 11> kExpected[] = {
      {" R)ead  ", "Read Drive B", "Print Label", "View files", "", "", "", "", "", "",
       "Read directory from disk / Print label / View files"},
      {" C)omments  ", "Enter File Comments", "Enter Disk Comments", "", "", "", "", "", "", "",
       "Input Comments for Files and Disk"},
      {" F)ormat  ", "Name/Size/Date (16 files/label)", "Name/Size      (24 files/label)",
       "Name Only      (32 files/label)", "Name/Comment   ( 8 files/label)", "", "", "", "", "",
       "Select layout format of printed label"},
      {" S)ize  ", "3 1/2\"  x   15/16\" ", "4\"      x  1 7/16\" ", "2 3/4\"  x  2 3/4 \" ",
       "2 3/4\"  x  2\"      ", "3.5\" Disk Sleeve", "5.25\" Disk Insert", "", "", "",
       "Select label size"},
      {" L)oad/Edit  ", "Load Configuration File", "Edit Configuration File", "Select Printer Port",
       "Number of Copies", "", "", "", "", "", "Select / Edit configuration information"},
      {" D)rive  ", "Drive A    ", "Drive B   ", "", "", "", "", "", "", "",
       "Select default disk drive"},
      {" Q)uit  ", "Quit Program", "Shell to DOS", "", "", "", "", "", "", "",
       "Quit program / Shell to DOS"},
      {},  // ends the menu bar after seven titles
  };
  const MenuText text = BuildMenuText(SizeAndDrive(1, "B"));
  // Goes one row past the seven menus, so the empty row that ends the bar is compared too.
  for (std::size_t m = 0; m < std::size(kExpected); ++m) {
    SCOPED_TRACE(m);
    EXPECT_EQ(text[m], kExpected[m]);
  }
}

TEST(MenuTexts, TitleIsSeventySixCharacters) {
  const std::string title = MenuTitle();
  // The frame characters are single bytes, so size() gives the columns the title takes on the
  // screen.
  EXPECT_EQ(title.size(), 76u);
  EXPECT_EQ(title.substr(0, 18), "\xB5 Quillmark v4.8 \xC6");
}

TEST(MenuTexts, FormatMenuOpenGolden) {
  // One size with two-digit counts and one with three-digit counts, whose items are a character
  // wider.
  for (int size : {1, 5}) {
    ScriptedMachine machine;
    Console console{machine};
    console.SetColour(15, 2);
    console.Cls();
    const MenuText text = BuildMenuText(SizeAndDrive(size, "A"));
    try {
      // No keys are queued, so MenuBar draws the open Format menu and throws when it first asks
      // for a key. The screen is left as the user would see it while the menu waits.
      MenuBar(console, text, {{15, 2}, '\xB1', MenuTitle(), 2, 1, false});
    } catch (const ScriptExhausted&) {
    }
    testing::ExpectGolden("app/format_menu_size" + std::to_string(size) + ".txt",
                          machine.ScreenText());
  }
}

}  // namespace
}  // namespace quillmark
