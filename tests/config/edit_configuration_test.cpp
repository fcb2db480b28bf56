/*
 * Drives the configuration form with scripted keys and checks the screen, the cursor, the texts
 * and the saved file. The form runs through the drive, format, size, volume prompt, port, tagline
 * and ten codes, then asks for a file name. A script that runs out throws ScriptExhausted with the
 * screen still as it was, which is how a test looks at the form halfway. The next run starts again
 * at the first field, so later scripts repeat the keys that lead to the point of interest. The
 * last test makes the save fail on a full disk.
 */
#include "config/edit_configuration.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "config/config_test_support.h"
#include "config/configuration_file.h"
#include "platform/machine/failure.h"
#include "support/golden.h"
#include "support/scripted_machine.h"

namespace quillmark {
namespace {

// Pressed before typing into a field that already holds a value; fields that start empty are typed
// into without it.
constexpr char kEsc[] = "\x1b";
constexpr char kShadeRow[] =
    "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░";
const std::string kSixteenEnters(16, '\r');

// The rows of the hint window, columns 2-78, with the text centred on column 40.
std::string Repeat(const std::string& cell, int count) {
  // Works on strings because a box-drawing character takes several bytes in UTF-8 and does not fit
  // the repeat constructor of std::string, which takes a single char.
  std::string cells;
  for (int i = 0; i < count; ++i) cells += cell;
  return cells;
}
// One shaded cell, the corner, 75 line cells, the other corner and two shaded cells make up the 80
// columns.
std::string HintTop() {
  return "░╒" + Repeat("═", 75) + "╕░░\n";
}
std::string HintBottom() {
  return "░╘" + Repeat("═", 75) + "╛░░\n";
}
// The length is counted in bytes, so the text must be plain ASCII. The blanks and the text
// together fill the 75 columns from 3 to 77: a text of 40 characters starts in column 20, with 17
// blanks before it and 18 after.
std::string HintLine(const std::string& text) {
  const int start = 40 - static_cast<int>(text.size()) / 2;
  return "░│" + std::string(start - 3, ' ') + text +
         std::string(77 - (start + static_cast<int>(text.size()) - 1), ' ') + "│░░\n";
}

// The machine, the home directory, the text and the file name live as long as one test, so several
// runs of the form in a test build on what the earlier ones left there.
struct EditConfigurationTest : ::testing::Test {
  ScriptedMachine machine;
  Console console{machine};
  ConfigHome home;
  ConfigurationText text;
  std::string configName = "QUILMARK.CFG";

  // The file holds an acceptable value for every field, so Enter alone moves the form on by one
  // field.
  void SetUp() override { home.Write("QUILMARK.CFG", ConfigurationFileBytes(SampleText())); }
  void Edit() { EditConfiguration(console, home.dos, home.files, text, home.homeDir, configName); }
  // Runs the form until the script is used up in the middle of it.
  void EditUntilStopped() { EXPECT_THROW(Edit(), ScriptExhausted); }
  // The last row has no line end after it, so an expected text made from the helpers above must
  // drop its final one.
  std::string HintRows() const {
    return machine.RowText(20) + "\n" + machine.RowText(21) + "\n" + machine.RowText(22) + "\n" +
           machine.RowText(23);
  }
};

TEST_F(EditConfigurationTest, FirstScreenShowsTheFormWithTheFileValues) {
  text.labelFormat = "4";  // the settings in use: the file's value is what is shown
  EditUntilStopped();
  testing::ExpectGolden("config/editor_first_screen.txt", machine.ScreenText());
  EXPECT_EQ(machine.Video().cursorRow, 3);
  EXPECT_EQ(machine.Video().cursorColumn, 34);
  // No field was confirmed, so the file's value must have replaced the one in use before the form
  // waited for its first key.
  EXPECT_EQ(text.labelFormat, "2");
}

TEST_F(EditConfigurationTest, RefusedDriveReopensTheFieldAndLowerCaseIsStoredUpper) {
  machine.Keys(kEsc).Keys("x\r");
  EditUntilStopped();
  EXPECT_EQ(machine.Text(3, 32, 3), "►X◄");  // reopened with the refused text
  EXPECT_EQ(machine.Video().cursorRow, 3);
  // This hint belongs to the format field, so its absence shows that the form has not moved on.
  EXPECT_EQ(HintRows().find("Name/Size/Date"), std::string::npos);

  machine.Keys(kEsc).Keys("x\r").Keys(kEsc).Keys("b\r");
  EditUntilStopped();
  EXPECT_EQ(text.driveLetter, "B");
  EXPECT_EQ(machine.Video().cursorRow, 4);  // on to the label format
  // A refused value in these fields is silent, unlike a refused printer code, which sounds tones.
  EXPECT_TRUE(machine.tones().empty());
}

TEST_F(EditConfigurationTest, PromptAndPortTakeOnlyTheirOwnValues) {
  // Drive, format and size as the file has them; then the volume prompt.
  machine.Keys("\r\r\r").Keys(kEsc).Keys("x\r");
  EditUntilStopped();
  EXPECT_EQ(machine.Video().cursorRow, 3);  // the prompt field again
  // The drive field is on row 3 too, so the cursor row alone would not tell which field was
  // reopened.
  EXPECT_EQ(machine.Text(3, 66, 3), "►X◄");

  // Goes through the refused prompt again, then answers it with y and gives the port a value it
  // refuses.
  machine.Keys("\r\r\r").Keys(kEsc).Keys("x\r").Keys(kEsc).Keys("y\r").Keys(kEsc).Keys("3\r");
  EditUntilStopped();
  EXPECT_EQ(text.volumePrompt, "Y");
  EXPECT_EQ(machine.Video().cursorRow, 4);  // the port field again
  EXPECT_EQ(machine.Text(4, 66, 3), "►3◄");

  machine.Keys("\r\r\r").Keys(kEsc).Keys("y\r").Keys(kEsc).Keys("3\r").Keys(kEsc).Keys("2\r");
  EditUntilStopped();
  EXPECT_EQ(text.printerPort, "2");
  EXPECT_EQ(machine.Video().cursorRow, 7);  // on to the tagline
  EXPECT_TRUE(machine.tones().empty());
}

TEST_F(EditConfigurationTest, FormatAndSizeRedrawTheirHintsOnEveryAttempt) {
  struct Case {
    const char* name;
    std::string keys;
    int cursorRow;
    std::string hintRows;
  };
  // Three rows of window and one shaded row, matching the four rows that HintRows reads.
  const std::string formatHint =
      HintTop() + HintLine("1) Name/Size/Date    2) Name/Size    3) Name Only    4) Name/Comment") +
      HintBottom() + kShadeRow;
  // The leading Enters accept the fields before the one under test: one for the format, two for
  // the size. The size hint has two lines of text and fills all four rows, so the line end of its
  // bottom border is cut off. Three accepted fields lead to the volume prompt, back on row 3,
  // where no hint may remain.
  const Case kCases[] = {
      {"format refused", "\r" + std::string(kEsc) + "9\r", 4, formatHint},
      {"format refused twice", "\r" + std::string(kEsc) + "9\r" + kEsc + "0\r", 4, formatHint},
      {"size refused", "\r\r" + std::string(kEsc) + "7\r", 5,
       HintTop() + HintLine("1) 3 1/2 x 15/16   2) 4 x 1 7/16   3) 2 3/4 x 2 3/4   4) 2 x 2 3/4") +
           HintLine("5) 3.5 Disk Sleeve   6) 5.25 Disk Insert") +
           HintBottom().substr(0, HintBottom().size() - 1)},
      {"after the size the hint rows are clear", "\r\r\r", 3,
       std::string(kShadeRow) + "\n" + kShadeRow + "\n" + kShadeRow + "\n" + kShadeRow},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    machine.Keys(c.keys);
    EditUntilStopped();
    EXPECT_EQ(machine.Video().cursorRow, c.cursorRow);
    EXPECT_EQ(HintRows(), c.hintRows);
  }
}

TEST_F(EditConfigurationTest, RefusedCodeShowsItsMessageAndTheBannerComesBack) {
  // Six Enters pass the fields before the codes. "12" is refused as the first code, and the blank
  // is the key that the message waits for.
  machine.Keys(std::string(6, '\r')).Keys(kEsc).Keys("12\r").Keys(" ");
  EditUntilStopped();
  EXPECT_EQ(machine.Text(8, 28, 3), "12 ");
  EXPECT_EQ(machine.Video().cursorRow, 8);
  EXPECT_EQ(machine.RowText(25),
            "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░  Quillmark v4.8  ░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░");
  EXPECT_EQ(machine.tones().size(), 3u);
}

TEST_F(EditConfigurationTest, BoldAndLineSetHintsStandBesideTheirCodes) {
  // Six fields and four codes are passed, which leads to the fifth code. The codes stand on rows 8
  // to 17, so 14 Enters lead to row 16 and 15 to row 17, where the hint must be gone again.
  machine.Keys(std::string(10, '\r'));
  EditUntilStopped();
  EXPECT_EQ(machine.Video().cursorRow, 12);
  EXPECT_NE(machine.RowText(21).find("change BOLD ON to 027071"), std::string::npos);
  machine.Keys(std::string(14, '\r'));
  EditUntilStopped();
  EXPECT_EQ(machine.Video().cursorRow, 16);
  EXPECT_NE(machine.RowText(21).find("Change to 027051015 for 24 pin printers"), std::string::npos);
  machine.Keys(std::string(15, '\r'));
  EditUntilStopped();
  EXPECT_EQ(machine.Video().cursorRow, 17);
  EXPECT_EQ(machine.RowText(21), kShadeRow);
}

TEST_F(EditConfigurationTest, SaveFieldOffersTheCurrentNameAndNormalisesTheAnswer) {
  struct Case {
    const char* name;
    std::string keys;
    const char* saved;
  };
  const Case kCases[] = {
      {"Enter keeps the offered name", "\r", "QUILMARK.CFG"},
      {"mine", std::string(kEsc) + "mine\r", "MINE.CFG"},
      {"mine.txt", std::string(kEsc) + "mine.txt\r", "MINE.CFG"},
      {"only blanks keep the current name", std::string(kEsc) + "   \r", "QUILMARK.CFG"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Undoes what the previous case saved, so the contents and the file count checked below belong
    // to this case alone.
    home.Write("QUILMARK.CFG", ConfigurationFileBytes(SampleText()));
    std::filesystem::remove(std::filesystem::path(home.host) / "MINE.CFG");
    configName = "QUILMARK.CFG";
    // A new tagline shows which file was written.
    machine.Keys("\r\r\r\r\r").Keys(kEsc).Keys("New tag\r").Keys(std::string(10, '\r'));
    // Stops at the file name to look at the field; the same keys are then sent again with the
    // answer added. Five Enters reach the tagline, and ten more after it pass the codes.
    EditUntilStopped();
    EXPECT_EQ(machine.Text(20, 20, 45), "Save as Configuration Filename: ►QUILMARK◄   ");
    machine.Keys("\r\r\r\r\r").Keys(kEsc).Keys("New tag\r").Keys(std::string(10, '\r'));
    machine.Keys(c.keys);
    Edit();
    EXPECT_EQ(configName, c.saved);
    ConfigurationText expected = SampleText();
    expected.tagline = "New tag";
    EXPECT_EQ(home.Read(c.saved), ConfigurationFileBytes(expected));
    // Saving under another name must leave the file that was loaded untouched.
    if (std::string(c.saved) != "QUILMARK.CFG") {
      EXPECT_EQ(home.Read("QUILMARK.CFG"), ConfigurationFileBytes(SampleText()));
    }
    EXPECT_EQ(home.FileCount(), std::string(c.saved) == "QUILMARK.CFG" ? 1u : 2u);
  }
}

// A name longer than eight characters is offered whole, in a field as wide as it is, and
// Enter saves the configuration back under it; one too long for the row opens the field
// empty, and Enter keeps it all the same.
TEST_F(EditConfigurationTest, SaveFieldOffersALongNameWholeAndSavesItBack) {
  // The prompt takes 32 columns and the two field marks take 2, which leaves 46 of the 80 for the
  // name. At 47 it is one too long.
  const std::string tooLong(47, 'L');
  struct Case {
    std::string name;
    std::string field;  // row 20 from the prompt's first column
    int column;
  };
  // The whole line is centred: with nine letters it is 43 wide and starts in column 19, with
  // sixteen it is 50 wide and starts in column 16.
  const Case kCases[] = {
      {"MYLABELS2", "Save as Configuration Filename: \u25BAMYLABELS2\u25C4", 19},
      {"EPSON-LQ-PRINTER", "Save as Configuration Filename: \u25BAEPSON-LQ-PRINTER\u25C4", 16},
      {tooLong, "Save as Configuration Filename: \u25BA" + std::string(46, ' ') + "\u25C4", 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    configName = c.name + ".CFG";
    home.Write(configName, ConfigurationFileBytes(SampleText()));
    const std::size_t files = home.FileCount();
    machine.Keys("\r\r\r\r\r").Keys(kEsc).Keys("New tag\r").Keys(std::string(10, '\r'));
    EditUntilStopped();
    // Text is asked for screen cells, while size counts bytes. Each of the two field marks is
    // three bytes for one cell, hence the 4 taken off.
    EXPECT_EQ(machine.Text(20, c.column, static_cast<int>(c.field.size()) - 4), c.field);
    machine.Keys("\r\r\r\r\r").Keys(kEsc).Keys("New tag\r").Keys(std::string(10, '\r'));
    machine.Keys("\r");
    Edit();
    EXPECT_EQ(configName, c.name + ".CFG");
    // Files of earlier cases are still there, so the count is compared with the one taken before
    // the save. An equal count means that no second file was made under a shortened name.
    EXPECT_EQ(home.FileCount(), files);
    ConfigurationText expected = SampleText();
    expected.tagline = "New tag";
    EXPECT_EQ(home.Read(configName), ConfigurationFileBytes(expected));
  }
}

TEST_F(EditConfigurationTest, ConfigRunWithoutAFileStartsEmptyAndWritesQuilmarkCfg) {
  std::filesystem::remove(std::filesystem::path(home.host) / "QUILMARK.CFG");
  // Fields 1-5 cannot be left empty; the tagline and the codes can.
  machine.Keys("\ra\r\r3\r\r6\r\ry\r\r2\r").Keys(std::string(11, '\r'));
  // The first Enter in each of the five fields meets an empty field and is refused, and the value
  // after it is taken. The keys then run out at the file name.
  EXPECT_THROW(RunConfigOnly(console, home.dos, home.files, home.homeDir), ScriptExhausted);
  EXPECT_EQ(machine.Text(20, 20, 45), "Save as Configuration Filename: ►QUILMARK◄   ");
  EXPECT_EQ(machine.Text(7, 12, 56), "      TAGLINE: ►" + std::string(39, ' ') + "◄");
  machine.Keys("\ra\r\r3\r\r6\r\ry\r\r2\r").Keys(std::string(11, '\r')).Keys("\r");
  RunConfigOnly(console, home.dos, home.files, home.homeDir);
  std::string emptyLines;
  // The tagline and the ten codes, all left empty, still get a line each.
  for (int line = 0; line < 11; ++line) emptyLines += "\r\n";
  EXPECT_EQ(home.Read("QUILMARK.CFG"), "4.8\r\nY\r\nA\r\n3\r\n6\r\n2\r\n" + emptyLines);
}

TEST_F(EditConfigurationTest, FailedSaveLeavesTheOldFileAsItWas) {
  const std::string old = home.Read("QUILMARK.CFG");
  machine.Keys("\r\r\r\r\r").Keys(kEsc).Keys("New tag\r").Keys(std::string(10, '\r')).Keys("\r");
  // Every byte goes to /dev/full, so the disk is full for real.
  HostFd full(open("/dev/full", O_WRONLY));
  ASSERT_TRUE(full);
  // Sends the bytes to the full device whatever descriptor it is given, and passes the result of
  // write back so that the error reaches the saving code. It refers to the descriptor opened
  // above, which has to stay open for as long as fullDisk is used.
  const DosFiles fullDisk(home.drives, [&](int, const char* data, std::size_t size) {
    return static_cast<long>(write(full.get(), data, size));
  });
  // Remains empty when the save goes through, which then fails the comparison with 61, the error
  // for a full disk.
  std::optional<int> failure;
  try {
    EditConfiguration(console, home.dos, fullDisk, text, home.homeDir, configName);
  } catch (const Failure& f) {
    failure = f.number();
  }
  EXPECT_EQ(failure, 61);
  EXPECT_EQ(home.Read("QUILMARK.CFG"), old);
  EXPECT_EQ(home.FileCount(), 1u);  // no half-written file left beside it
}

}  // namespace
}  // namespace quillmark
