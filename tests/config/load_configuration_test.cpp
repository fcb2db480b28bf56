/*
 * Loads configuration files from a temporary home and checks the three ways a load can end. A
 * complete file fills the settings silently, a missing one is reported on screen until a key is
 * pressed, and one that stops too early throws a Failure. The fixture's settings outlive each
 * call, so a test can see what a load left alone.
 */
#include "config/load_configuration.h"

#include <gtest/gtest.h>

#include "config/config_test_support.h"
#include "config/configuration_file.h"
#include "platform/machine/failure.h"
#include "support/golden.h"
#include "support/scripted_machine.h"

namespace quillmark {
namespace {

struct LoadConfigurationTest : ::testing::Test {
  ScriptedMachine machine;
  Console console{machine};
  ConfigHome home;
  Settings settings;

  ConfigStatus Load(const std::string& configName) {
    return LoadConfiguration(console, home.dos, home.files, settings, home.homeDir, configName);
  }
};

TEST_F(LoadConfigurationTest, PresentFileIsReadWithoutAWord) {
  std::string nineEmptyCodes;
  // An empty code still takes a line. With the one code written out these make ten, and leaving
  // one out would shift the tagline.
  for (int code = 0; code < 9; ++code) nineEmptyCodes += "\r\n";
  // The numbers 2, 3 and 2 differ so that a label size of 3 can only have come from the fifth
  // line.
  home.Write("mine.cfg", "4.8\r\nY\r\nB\r\n2\r\n3\r\n2\r\n027072\r\n" + nineEmptyCodes + "Tag\r\n");
  EXPECT_EQ(Load("MINE.CFG"), ConfigStatus::Read);  // host names match in any case
  EXPECT_EQ(settings.driveLetter, "B");
  EXPECT_EQ(settings.labelSize, 3);
  EXPECT_EQ(settings.bytes(PrinterCodeId::Expand), "\x1B\x48");
  EXPECT_EQ(settings.tagline, "Tag");
  EXPECT_TRUE(machine.tones().empty());
  EXPECT_EQ(machine.ScreenText(), ScriptedMachine().ScreenText());
}

TEST_F(LoadConfigurationTest, MissingFileIsReportedUntilAKeyIsPressed) {
  // No key is scripted, so the load stops at its wait with the message still showing.
  EXPECT_THROW(Load("QUILMARK.CFG"), ScriptExhausted);
  testing::ExpectGolden("config/missing_file.txt", machine.ScreenText());
  EXPECT_EQ(machine.tones().size(), 3u);

  machine.Keys("x");
  settings.tagline = "kept";
  EXPECT_EQ(Load("QUILMARK.CFG"), ConfigStatus::Missing);
  EXPECT_EQ(settings.tagline, "kept");
  // The key must have been used up, which shows that the load did wait for it.
  EXPECT_TRUE(machine.scriptDone());
}

TEST_F(LoadConfigurationTest, TruncatedFileFailsWith62NamingTheFile) {
  // The text ends after six lines, just where the first printer code is due.
  home.Write("SHORT.CFG", "4.8\r\nY\r\nA\r\n1\r\n1\r\n1\r\n");
  try {
    Load("SHORT.CFG");
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.error(), DosError::InputPastEnd);
    // The report before any disk read names the file that could not be read.
    EXPECT_EQ(failure.path(), "C:\\SHORT.CFG");
  }
}

}  // namespace
}  // namespace quillmark
