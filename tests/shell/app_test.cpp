#include "shell/app.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "shell/app_fixture.h"
#include "shell/start_up.h"

namespace quillmark {
namespace {

// Row 12, where the read and the print say what they are doing, as it was each time the page
// was shown.
struct RowAtPresent : ScriptedMachine {
  void Present() override {
    const std::string row = RowText(12);
    if (shown.empty() || shown.back() != row) shown.push_back(row);
  }
  std::vector<std::string> shown;
};

using AppTest = testing::AppFixture;

// A disk read and a print make the program wait on the drive and on the printer; the page is
// shown before each of those waits, so that what it says about its work is on the screen
// while the work goes on.
TEST_F(AppTest, App_ShowsThePageBeforeTheDiskAndThePrinterMakeItWait) {
  WriteFile(disk + "/README.TXT", "hello");
  RowAtPresent watched;
  watched.SetEnvironment(environment);
  watched.Keys("R1R2");
  App app(watched);
  EXPECT_THROW(RunQuillmark(app), ScriptExhausted);
  ASSERT_FALSE(Printed(1).empty());
  const auto sawRow = [&](const std::string& text) {
    return std::any_of(watched.shown.begin(), watched.shown.end(),
                       [&](const std::string& row) { return row.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(sawRow("  - Reading -  ")) << ::testing::PrintToString(watched.shown);
  EXPECT_TRUE(sawRow(" - Printing 1 of 1 - ")) << ::testing::PrintToString(watched.shown);
}

}  // namespace
}  // namespace quillmark
