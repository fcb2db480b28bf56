/*
 * Types comments through the scripted keyboard and checks both what is stored and what is on the
 * screen. EnterFileComments walks the catalogue's rows and EnterDiskComments the five lines of a
 * disk, each taking one Enter per field. A script that runs dry throws ScriptExhausted, which some
 * tests use to stop with a window still open. The centring that EnterDiskComments applies is also
 * tested alone, through CentreCaretLine.
 */
#include "catalogue/comment_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "support/dos_stamp.h"
#include "support/golden.h"
#include "support/scripted_machine.h"

namespace quillmark {
namespace {

// Typed ahead of a comment, it clears the field. It is joined to the text with + because a hex
// escape takes in every hex digit that follows: "\x1bfirst" would read the f as part of the
// number.
constexpr char kEsc[] = "\x1b";

Catalogue FiveFiles() {
  Catalogue catalogue;
  const char* names[] = {"README.TXT  ", "DOCS        ", "LETTER.DOC  ", "NOTES.TXT   ",
                         "ZIP.ZIP     "};
  for (int i = 1; i <= 5; ++i) {
    const bool directory = i == 2;
    catalogue.row(i) = {names[i - 1],
                        testing::DosDate(1992, 1, 5),
                        testing::DosTime(13, 5, 8),
                        directory ? 0u : 1234u,
                        {directory ? kDosDirectory : kDosArchive},
                        "old " + std::to_string(i),
                        ""};
  }
  // A comment that fills its field, to show that Enter keeps it to the last character.
  catalogue.row(4).comment = std::string(38, 'x');
  catalogue.count = 5;
  return catalogue;
}

std::string Comments(const Catalogue& catalogue) {
  std::string text;
  // The bar after each comment makes an empty one visible, as in "second||".
  for (int i = 1; i <= catalogue.count; ++i) text += catalogue.row(i).comment + "|";
  return text;
}

struct CommentEntryTest : ::testing::Test {
  ScriptedMachine machine;
  Console console{machine};
  Catalogue catalogue = FiveFiles();
};

TEST_F(CommentEntryTest, EnterFileComments_AStarEndsTheWalk) {
  // The star is not stored: the third comment is left empty by the Esc before it, and rows 4 and 5
  // are never reached.
  machine.Keys(std::string(kEsc) + "first\r" + kEsc + "second\r" + kEsc + "*\r");
  EnterFileComments(console, catalogue);
  EXPECT_EQ(Comments(catalogue), "first|second||" + std::string(38, 'x') + "|old 5|");
  EXPECT_TRUE(machine.scriptDone());
  EXPECT_EQ(machine.Text(11, 20, 33), "┌──LETTER.DOC     1234  *=Abort──");
}

TEST_F(CommentEntryTest, EnterFileComments_EnterEverywhereKeepsEveryComment) {
  const std::string before = Comments(catalogue);
  machine.Keys("\r\r\r\r\r");
  EnterFileComments(console, catalogue);
  EXPECT_EQ(Comments(catalogue), before);
  EXPECT_TRUE(machine.scriptDone());
}

TEST_F(CommentEntryTest, EnterFileComments_TheWindowOfADirectory) {
  // The one Enter passes README.TXT, so the script runs out while the window of DOCS is open.
  machine.Keys("\r");
  EXPECT_THROW(EnterFileComments(console, catalogue), ScriptExhausted);
  testing::ExpectGolden("catalogue/file_comment_directory.txt", machine.ScreenText());
}

TEST_F(CommentEntryTest, EnterFileComments_AnEmptyCatalogueDoesNothing) {
  Catalogue empty;
  EnterFileComments(console, empty);
  EXPECT_EQ(machine.ScreenText(), ScriptedMachine().ScreenText());
}

TEST_F(CommentEntryTest, EnterDiskComments_CutsToTheLimitOfTheLabelSize) {
  struct Case {
    int labelSize;
    std::size_t kept;
  };
  const std::string fifty = "12345678901234567890123456789012345678901234567890";
  const std::string longest = fifty + "ABCDEFGH";  // 58: more than either limit
  for (const Case c : {Case{4, 42}, Case{3, 42}, Case{1, 50}, Case{6, 50}}) {
    SCOPED_TRACE(c.labelSize);
    Settings settings;
    settings.labelSize = c.labelSize;
    DiskInfo disk;
    disk.diskComments = {fifty, "", "short", longest, ""};
    machine = ScriptedMachine();
    machine.Keys("\r\r\r\r\r");
    EnterDiskComments(console, disk, settings);
    EXPECT_EQ(disk.diskComments[0], fifty.substr(0, c.kept));
    EXPECT_EQ(disk.diskComments[2], "short");
    // The limit is 42 on stocks 3 and 4 and 54 on 1 and 6. There the 50 characters fit whole, and
    // only this line of 58 is cut.
    EXPECT_EQ(disk.diskComments[3], longest.substr(0, c.kept == 42 ? 42 : 54));
    EXPECT_TRUE(machine.scriptDone());
  }
}

TEST_F(CommentEntryTest, EnterDiskComments_EditsInPlaceAndCentresACaret) {
  Settings settings;
  settings.labelSize = 1;
  DiskInfo disk;
  disk.diskComments = {"", "keep", "", "", ""};
  // The second Enter passes "keep" unchanged. The keys end at the fourth line, and the three lines
  // before it are already stored when the exception comes.
  machine.Keys("^TITLE\r\r ^not centred\r");
  EXPECT_THROW(EnterDiskComments(console, disk, settings), ScriptExhausted);
  // The fourth line's field: 54 columns on row 21 from column 20, the third line's above it.
  EXPECT_EQ(machine.Text(21, 19, 1), "►");
  EXPECT_EQ(machine.Text(21, 74, 1), "◄");
  EXPECT_EQ(machine.Text(20, 20, 13), " ^not centred");
  EXPECT_EQ(disk.diskComments[0], std::string(24, ' ') + "TITLE");
  EXPECT_EQ(disk.diskComments[1], "keep");
  EXPECT_EQ(disk.diskComments[2], " ^not centred");
}

TEST(CentreCaretLine, CentresAndConsumesTheCaret) {
  struct Case {
    const char* name;
    std::string line;
    int width;
    std::string centred;
  };
  const std::string fiftyThree(53, 'w');
  // The blanks are half of the width less the length with its caret, and a half goes to the even
  // number: "^ABCD" gives (54 - 5) / 2 = 24.5, so 24, while "^ABCDEF" gives 23.5, also 24. A caret
  // that is not the first character is plain text.
  const Case cases[] = {
      {"TITLE", "^TITLE", 54, std::string(24, ' ') + "TITLE"},
      {"ABCD: 24.5 to 24", "^ABCD", 54, std::string(24, ' ') + "ABCD"},
      {"ABCDEF: 23.5 to 24", "^ABCDEF", 54, std::string(24, ' ') + "ABCDEF"},
      {"54 characters", "^" + fiftyThree, 54, fiftyThree},
      {"a caret alone: 26.5 to 26", "^", 54, std::string(26, ' ')},
      {"a blank then a caret", " ^TITLE", 54, " ^TITLE"},
      {"no caret", "TITLE", 54, "TITLE"},
      {"empty", "", 54, ""},
      {"width 42: 18.5 to 18", "^ABCD", 42, std::string(18, ' ') + "ABCD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CentreCaretLine(c.line, c.width), c.centred);
  }
}

}  // namespace
}  // namespace quillmark
