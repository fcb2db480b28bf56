#include "config/choose_configuration.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <cstdlib>
#include <ctime>
#include <vector>

#include "config/config_test_support.h"
#include "config/configuration_file.h"
#include "support/golden.h"
#include "support/scripted_machine.h"

namespace quillmark {
namespace {

constexpr char kDown[] = "down";

ConfigurationText WithTagline(const std::string& tagline) {
  ConfigurationText s = SampleText();
  s.tagline = tagline;
  return s;
}

struct ChooseConfigurationTest : ::testing::Test {
  ScriptedMachine machine;
  Console console{machine};
  ConfigHome home;
  Settings settings;
  std::string configName = "B.CFG";
  std::vector<std::string> panelNames;  // configName each time the status panel is redrawn
  int commentRedraws = 0;

  void SetUp() override {
    for (const char* name : {"A.CFG", "B.CFG", "C.CFG"}) {
      home.Write(name, ConfigurationFileBytes(WithTagline(std::string("from ") + name)));
    }
    home.Write("NOTES.TXT", "not a configuration");
  }
  void Keys(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
      if (key == kDown) {
        machine.Press(Key::Extended(scan::kDown));
      } else {
        machine.Keys(key);
      }
    }
  }
  void Choose() {
    ChooseConfiguration(
        console, home.dos, home.files, settings, configName,
        {home.homeDir, 63, [&] { panelNames.push_back(configName); }, [&] { ++commentRedraws; }});
  }
};

TEST_F(ChooseConfigurationTest, ListsTheConfigurationFilesOfTheHomeDirectory) {
  // The listed dates and times are those of the files, in local time.
  setenv("TZ", "UTC", 1);
  tzset();
  const utimbuf stamp{704'721'508, 704'721'508};  // 1992-05-01 11:58:28 UTC
  for (const char* name : {"A.CFG", "B.CFG", "C.CFG"}) {
    ASSERT_EQ(utime((home.host + "/" + name).c_str(), &stamp), 0);
  }
  EXPECT_THROW(Choose(), ScriptExhausted);
  testing::ExpectGolden("config/chooser.txt", machine.ScreenText());
}

TEST_F(ChooseConfigurationTest, NothingMarkedReloadsTheCurrentFile) {
  settings = SettingsOf(WithTagline("changed in the menus"));
  settings.labelFormat = 4;  // chosen in the Format menu
  Keys({"\r"});
  Choose();
  EXPECT_EQ(configName, "B.CFG");
  EXPECT_EQ(settings.tagline, "from B.CFG");
  EXPECT_EQ(settings.labelFormat, 2);
  EXPECT_EQ(panelNames, std::vector<std::string>{"B.CFG"});
  EXPECT_EQ(commentRedraws, 1);
}

TEST_F(ChooseConfigurationTest, TheLastMarkedFileWins) {
  Keys({" ", kDown, kDown, " ", "\r"});
  Choose();
  EXPECT_EQ(configName, "C.CFG");
  EXPECT_EQ(settings.tagline, "from C.CFG");
  // The listed name is padded after its extension until the name rule cuts it off.
  EXPECT_EQ(panelNames, std::vector<std::string>{"C.CFG       "});
}

TEST_F(ChooseConfigurationTest, DeletedCurrentFileGivesTheMessageAndANewRoundWithAnEmptyName) {
  std::filesystem::remove(std::filesystem::path(home.host) / "B.CFG");
  Keys({"\r"});
  EXPECT_THROW(Choose(), ScriptExhausted);
  EXPECT_NE(machine.RowText(18).find("C:\\B.CFG does not exist! Refer to documentation."),
            std::string::npos);
  EXPECT_EQ(panelNames, std::vector<std::string>{"B.CFG"});
  EXPECT_EQ(commentRedraws, 0);  // still waiting for the key

  // A key, then nothing marked again (the empty name is missing too), then A.CFG.
  panelNames.clear();
  Keys({"\r", "x", "\r", "x", " ", "\r"});
  Choose();
  EXPECT_EQ(panelNames, (std::vector<std::string>{"B.CFG", "", "A.CFG       "}));
  EXPECT_EQ(commentRedraws, 3);
  EXPECT_EQ(configName, "A.CFG");
  EXPECT_EQ(settings.tagline, "from A.CFG");
}

// With no configuration file left in the home there is nothing to mark: the missing-file
// message's key, whichever it is, leaves the chooser with the settings as they were.
TEST_F(ChooseConfigurationTest, NothingLoadableLeavesWithTheSettingsAsTheyWere) {
  for (const char* key : {"\x1b", "\r", "x"}) {
    SCOPED_TRACE(static_cast<int>(key[0]));
    for (const char* name : {"A.CFG", "B.CFG", "C.CFG"}) {
      std::filesystem::remove(std::filesystem::path(home.host) / name);
    }
    machine = ScriptedMachine();
    settings = SettingsOf(WithTagline("changed in the menus"));
    settings.labelFormat = 4;
    const Settings before = settings;
    configName = "B.CFG";
    panelNames.clear();
    Keys({key});
    Choose();
    EXPECT_TRUE(machine.scriptDone());
    EXPECT_EQ(settings, before);
    EXPECT_EQ(configName, "B.CFG");
    EXPECT_NE(machine.RowText(18).find("C:\\B.CFG does not exist! Refer to documentation."),
              std::string::npos);
    EXPECT_EQ(panelNames, std::vector<std::string>{"B.CFG"});
  }
}

}  // namespace
}  // namespace quillmark
