#include "app/app.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/app_fixture.h"
#include "app/start_up.h"

namespace quillmark {
namespace {

// Rows 8 and 12, where the commands say what they are doing, as they were each time the page
// was shown.
struct RowsAtPresent : ScriptedMachine {
  void Present() override {
    for (const int number : {8, 12}) {
      const std::string row = RowText(number);
      if (shown.empty() || shown.back() != row) shown.push_back(row);
    }
  }
  std::vector<std::string> shown;
};

using AppTest = testing::AppFixture;

// A disk read and a print make the program wait on the drive and on the printer; the page is
// shown before each of those waits, and when the catalogue is sorted or rows are taken out of
// it, so that what it says about its work is on the screen while the work goes on.
TEST_F(AppTest, App_ShowsThePageBeforeTheDiskAndThePrinterMakeItWait) {
  WriteFile(disk + "/README.TXT", "hello");
  WriteFile(disk + "/OTHER.TXT", "there");
  RowsAtPresent watched;
  watched.SetEnvironment(environment);
  watched.Keys("R1R3 \rR2");  // read, view the files and mark one away, print
  App app(watched, library);
  EXPECT_THROW(RunQuillmark(app), ScriptExhausted);
  ASSERT_FALSE(Printed(1).empty());
  const auto sawRow = [&](const std::string& text) {
    return std::any_of(watched.shown.begin(), watched.shown.end(),
                       [&](const std::string& row) { return row.find(text) != std::string::npos; });
  };
  for (const char* text :
       {"  - Reading -  ", "  - Sorting -  ", "UPDATING", " - Printing 1 of 1 - "}) {
    EXPECT_TRUE(sawRow(text)) << text << " in " << ::testing::PrintToString(watched.shown);
  }
}

}  // namespace
}  // namespace quillmark
