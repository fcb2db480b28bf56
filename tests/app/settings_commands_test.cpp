#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_fixture.h"
#include "app/start_up.h"

namespace quillmark {
namespace {

// A configuration with a label size other than the first, so that a size taken from it shows.
std::string SizeFiveConfig() {
  std::string text = testing::ConfigFile("A");
  return text.replace(text.find("\r\n1\r\n1\r\n"), 8, "\r\n1\r\n5\r\n");
}

// A version 2 configuration: no label size line, so its labels are of the first stock.
constexpr char kVersionTwoConfig[] =
    "2.0\r\nN\r\nB\r\n2\r\n1\r\n027087049\r\n027087048\r\n015\r\n018\r\n027069\r\n027070\r\n"
    "027083049\r\n027084\r\n027051018\r\n027064\r\nOld labels\r\n";

// The lines of a configuration file, without their line ends.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

struct SettingsCommandsTest : testing::AppFixture {
  void Run() { EXPECT_THROW(RunQuillmark(app()), ScriptExhausted); }
};

// With its file gone, the editor has no file to start from: it shows the settings the program
// is using, those the menus chose among them, and saving changes none of them.
TEST_F(SettingsCommandsTest, EditorWithoutItsFileStartsFromTheSettingsInUse) {
  machine.Keys("F3S5L32D2").Then([&] { std::filesystem::remove(home + "/QUILMARK.CFG"); });
  machine.Keys("L2" + std::string(17, '\r'));
  Run();
  const std::vector<std::string> saved = Lines(ReadFile(home + "/QUILMARK.CFG"));
  ASSERT_EQ(saved.size(), 17u);
  EXPECT_EQ(saved[2], "B");  // drive
  EXPECT_EQ(saved[3], "3");  // format
  EXPECT_EQ(saved[4], "5");  // size
  EXPECT_EQ(saved[5], "2");  // printer port
  EXPECT_EQ(app().settings.labelFormat, 3);
  EXPECT_EQ(app().settings.labelSize, 5);
  EXPECT_EQ(app().settings.printerPort, 2);
}

// A file older than version 3 has no size line and prints on the first stock; saved from the
// editor as it stands, it goes on printing there, whatever stock the file before it named.
TEST_F(SettingsCommandsTest, AFileWithoutASizeLineIsSavedWithTheStockItPrintsOn) {
  WriteFile(home + "/QUILMARK.CFG", SizeFiveConfig());
  WriteFile(home + "/DRIVEB.CFG", kVersionTwoConfig);
  machine.Keys("D2").Then([&] { EXPECT_EQ(app().settings.labelSize, 1); });
  machine.Keys("L2" + std::string(17, '\r'));
  Run();
  EXPECT_EQ(Lines(ReadFile(home + "/DRIVEB.CFG")).at(4), "1");
  EXPECT_EQ(app().settings.labelSize, 1);
  EXPECT_EQ(app().settings.tagline, "Old labels");
}

// What the form saves is what the program then works with: a volume prompt turned on, a new
// tagline.
TEST_F(SettingsCommandsTest, EditedSettingsHoldOnceSaved) {
  machine.Keys("L2\r\r\r\x1by\r\r\x1bNew tag\r" + std::string(11, '\r'));
  Run();
  EXPECT_TRUE(app().settings.volumePrompt);
  EXPECT_EQ(app().settings.tagline, "New tag");
  EXPECT_EQ(Lines(ReadFile(home + "/QUILMARK.CFG")).at(1), "Y");
}

}  // namespace
}  // namespace quillmark
