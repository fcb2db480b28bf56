/*
 * Draws the status panel on a scripted machine and checks the screen by text at fixed places, by
 * colour and against golden screens. Each test fills the settings and catalogue held by the
 * fixture, calls DrawStatusPanel, then reads the machine that the console draws on. No keys are
 * scripted.
 */
#include "app/status_panel.h"

#include <gtest/gtest.h>

#include "support/golden.h"
#include "support/scripted_machine.h"

namespace quillmark {
namespace {

struct StatusPanelTest : ::testing::Test {
  ScriptedMachine machine;
  // Built from machine, so it must stay declared after it: members are initialised in order of
  // declaration.
  Console console{machine};
  Settings settings;
  Catalogue catalogue;

  void SetUp() override {
    settings.driveLetter = "A";
    settings.labelFormat = 1;
    settings.labelSize = 1;
    settings.printerPort = 1;
  }

  // Rows count from 1. Names from an earlier, longer selection stay in the rows past the new
  // count.
  void Select(int files) {
    catalogue.count = files;
    for (int i = 1; i <= files; ++i) catalogue.row(i).name = "F" + std::to_string(i);
  }
};

TEST_F(StatusPanelTest, BeforeAnyRead) {
  DrawStatusPanel(console, settings, catalogue, {1, "QUILMARK.CFG"});
  EXPECT_EQ(machine.Text(16, 24, 11), "# Labels: 1");
  testing::ExpectGolden("app/status_panel_empty.txt", machine.ScreenText());
  EXPECT_EQ(machine.Video().At(13, 5).attr, 0x74);  // red on light grey
  EXPECT_EQ(machine.Video().At(18, 7).attr, 0x70);  // comment lines black on light grey
}

TEST_F(StatusPanelTest, AfterReadWithCommentsGolden) {
  Select(17);
  // The 19 differs from the 17 rows selected, so the golden screen can tell the two numbers apart.
  catalogue.disk = {"LABELNAME12", CalendarDate{2026, 12, 20}, 1457664, 1213952, 19, {}};
  catalogue.disk.diskComments = {"First line", "", "                        TITLE", "Fourth",
                                 "Fifth"};
  settings.labelSize = 5;
  settings.labelFormat = 4;
  DrawStatusPanel(console, settings, catalogue, {12, "DRIVEB.CFG"});
  testing::ExpectGolden("app/status_panel_read.txt", machine.ScreenText());
}

TEST_F(StatusPanelTest, LabelCountShown) {
  struct Case {
    const char* name;
    int files, format, size, comments, labels;
  };
  const Case cases[] = {
      {"17 files on size 1", 17, 1, 1, 0, 2},
      {"5 files on size 1", 5, 1, 1, 0, 1},
      {"Name/Comment on size 3", 10, 4, 3, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the rows and disk comments of the case before, which could change the label count.
    catalogue = {};
    Select(c.files);
    for (int k = 0; k < c.comments; ++k) catalogue.disk.diskComments[k] = "x";
    settings.labelFormat = c.format;
    settings.labelSize = c.size;
    DrawStatusPanel(console, settings, catalogue, {1, "Q.CFG"});
    EXPECT_EQ(machine.Text(16, 24, 11), "# Labels: " + std::to_string(c.labels));
  }
}

TEST_F(StatusPanelTest, SignedNumbersAndSizeNames) {
  catalogue.disk.freeBytes = -5;
  settings.labelSize = 5;
  DrawStatusPanel(console, settings, catalogue, {1, "Q.CFG"});
  // The minus sign takes the column that stays blank before the 0 of the total below.
  EXPECT_EQ(machine.Text(13, 59, 10), "   Free:-5");
  EXPECT_EQ(machine.Text(14, 59, 10), "  Total: 0");
  EXPECT_EQ(machine.Text(15, 46, 29), " Label Size: 3.5\" Disk Sleeve");
}

}  // namespace
}  // namespace quillmark
