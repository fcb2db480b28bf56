/*
 * Feeds scripted keys to EditPrinterCode and checks the code it returns, the screen and the tones.
 * The fixture draws the banner first, because a refusal puts a message on row 25 and the banner
 * must come back after it. When the keys run out the machine throws ScriptExhausted, which the
 * tests use to stop the editor at a wait and read the screen as it stands.
 */
#include <gtest/gtest.h>

#include "config/editor_screen.h"
#include "config/printer_code.h"
#include "support/scripted_machine.h"

namespace quillmark {
namespace {

constexpr char kBannerRow[] =
    "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░  Quillmark v4.8  ░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░";

struct EditPrinterCodeTest : ::testing::Test {
  ScriptedMachine machine;
  Console console{machine};

  void SetUp() override { DrawBannerRow(console); }
  // The 14-character prompt starts at column 12, then come a blank and the ►, so the text itself
  // begins at column 28, where the refusal test reads it.
  std::string Edit(const std::string& codeText) {
    return EditPrinterCode(console, 12, 12, 39, {14, 1}, "      BOLD ON:", codeText);
  }
};

TEST_F(EditPrinterCodeTest, BannerRowIsShadedWithTheNameCentred) {
  EXPECT_EQ(machine.RowText(25), kBannerRow);
  EXPECT_EQ(machine.Video().At(25, 33).attr, 0x07);
  EXPECT_EQ(machine.Video().At(25, 1).attr, 0x0F);
}

TEST_F(EditPrinterCodeTest, AcceptsWholeGroupsOfDigitsAndTheEmptyCode) {
  machine.Keys("2\r");
  EXPECT_EQ(Edit("02707"), "027072");
  // Character 27 (Escape) empties the field, so the Return after it accepts an empty code.
  machine.Press(Key::Char(27)).Keys("\r");
  EXPECT_EQ(Edit("027072"), "");
  EXPECT_TRUE(machine.tones().empty());
  EXPECT_EQ(machine.Text(12, 12, 56), "      BOLD ON: ►" + std::string(39, ' ') + "◄");
}

TEST_F(EditPrinterCodeTest, RefusedCodesShowTheirMessageThenTheBannerAndTheTextAgain) {
  struct Case {
    const char* typed;
    const char* message;
  };
  // The colon follows 9 in ASCII and 256 is one above the largest byte, so both sit just outside
  // what is accepted.
  const Case kCases[] = {
      {"27071", "Invalid code-Must be 3 digits each-See Documentation... "},
      {"02707A", "Printer codes must be NUMBERS only... "},
      {"027:71", "Printer codes must be NUMBERS only... "},
      {"1234", "Invalid code-Must be 3 digits each-See Documentation... "},
      {"027256", "Invalid code-Each must be 000 to 255-See Documentation... "},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.typed);
    // The message waits on row 25 for a key.
    {
      ScriptedMachine stopped;
      Console screen(stopped);
      DrawBannerRow(screen);
      stopped.Keys(c.typed).Keys("\r");
      EXPECT_THROW(EditPrinterCode(screen, 12, 12, 39, {14, 1}, "      BOLD ON:", ""),
                   ScriptExhausted);
      EXPECT_NE(stopped.RowText(25).find(c.message), std::string::npos) << stopped.RowText(25);
      EXPECT_EQ(stopped.tones().size(), 3u);
    }
    // A key brings the banner back and the refused text is edited again.
    machine.ClearTones();
    machine.Keys(c.typed).Keys("\r").Keys(" ");
    EXPECT_THROW(Edit(""), ScriptExhausted);
    EXPECT_EQ(machine.RowText(25), kBannerRow);
    // A typed text longer than 7 characters would make this unsigned subtraction wrap.
    EXPECT_EQ(machine.Text(12, 28, 7),
              std::string(c.typed) + std::string(7 - std::string(c.typed).size(), ' '));
    EXPECT_EQ(machine.tones().size(), 3u);
    // Corrected, it is accepted.
    machine.Press(Key::Char(27)).Keys("027071\r");
    EXPECT_EQ(Edit(c.typed), "027071");
  }
}

}  // namespace
}  // namespace quillmark
