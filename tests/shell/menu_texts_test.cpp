/*
 * Checks the menu wording item by item, then draws the open format menu on a scripted machine and
 * compares the page with a golden file, for label sizes 1 and 5.
 */
#include "shell/menu_texts.h"

#include <gtest/gtest.h>

#include "platform/scripted_machine.h"
#include "support/golden.h"

namespace quillmark {
namespace {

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
  const Case cases[] = {
      {1,
       {"Name/Size/Date (16 files/label)", "Name/Size      (24 files/label)",
        "Name Only      (32 files/label)", "Name/Comment   ( 8 files/label)"}},
      {5,
       {"Name/Size/Date ( 72 files/label)", "Name/Size      (117 files/label)",
        "Name Only      (156 files/label)", "Name/Comment   ( 39 files/label)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const MenuText text = BuildMenuText(SizeAndDrive(c.size, "A"));
    // Items count from 1 in the built text and from 0 in the case, so f = 1 is checked against
    // items[0].
    for (int f = 1; f <= 4; ++f) EXPECT_EQ(text[2][f], c.items[f - 1]);
    EXPECT_EQ(text[2][5], "");
  }
}

TEST(MenuTexts, TitleIsSeventySixCharacters) {
  // One byte fills one screen cell in code page 437, so size() counts columns.
  const std::string title = MenuTitle();
  EXPECT_EQ(title.size(), 76u);
  EXPECT_EQ(title.substr(0, 18), "\xB5 Quillmark v4.8 \xC6");
}

TEST(MenuTexts, FormatMenuOpenGolden) {
  for (int size : {1, 5}) {
    ScriptedMachine machine;
    Console console{machine};
    console.SetColour(15, 2);
    console.Cls();
    const MenuText text = BuildMenuText(SizeAndDrive(size, "A"));
    // No keys are scripted, so the first poll after drawing throws, and the catch leaves the open
    // menu on the page.
    try {
      MenuBar(console, text, 15, 2, '\xB1', MenuTitle(), 2, 1, "NO");
    } catch (const ScriptExhausted&) {
    }
    testing::ExpectGolden("shell/format_menu_size" + std::to_string(size) + ".txt",
                          machine.ScreenText());
  }
}

}  // namespace
}  // namespace quillmark
