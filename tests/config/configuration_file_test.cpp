/*
 * Checks the configuration file in both directions: the bytes written for a ConfigurationText, and
 * the texts and settings read back from them. Most reading cases are built as lists of lines by
 * Join and Lines, so older layouts, other line ends and a closing Ctrl-Z differ in just the part
 * under test. ParseConfiguration keeps each field as the text in the file, while SettingsOf turns
 * the texts into usable values, and the big table checks both stages. Files that stop too early
 * must fail with error 62.
 */
#include "config/configuration_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "config/config_test_support.h"
#include "platform/machine/failure.h"
#include "support/golden.h"

namespace quillmark {
namespace {

// Puts the ending after the last line too. A case that needs an unfinished last line or a Ctrl-Z
// adds it to the result.
std::string Lines(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

// The seventeen lines are the version, five single fields, ten printer codes and the tagline. With
// nothing filled in, the version is followed by 16 empty lines, so the position of each field
// stays fixed.
TEST(ConfigurationFileBytes, WritesSeventeenLinesWithEmptyValuesAsEmptyLines) {
  EXPECT_EQ(ConfigurationFileBytes(ConfigurationText{}),
            "4.8\r\n" + Lines(std::vector<std::string>(16, "")));
  testing::ExpectGolden("config/full.cfg.txt",
                        testing::ReadableBytes(ConfigurationFileBytes(SampleText())));
}

// The losses come from the rule that splits items. "Disks, 1992" is written as it stands, but the
// comma ends the item, so the tagline comes back as "Disks". As the tagline is the last line, no
// other field shifts.
TEST(ParseConfiguration, ReadsBackWhatWasWrittenSaveTheDocumentedLosses) {
  struct Case {
    const char* name;
    std::string tagline;
    std::string readBack;
  };
  const Case kCases[] = {
      {"plain tagline", "Backed up by Quillmark", "Backed up by Quillmark"},
      {"trailing blanks kept", "Tag  ", "Tag  "},
      {"empty tagline", "", ""},
      {"a comma cuts the tagline", "Disks, 1992", "Disks"},
      {"leading blanks are lost", "   Indented", "Indented"},
      {"a leading double quote reads as a quoted item", "\"Best\" labels", "Best"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ConfigurationText written = SampleText();
    written.tagline = c.tagline;
    // Copies every field, so a case also fails if its tagline disturbs one of the others.
    ConfigurationText expected = written;
    expected.tagline = c.readBack;
    EXPECT_EQ(ParseConfiguration(ConfigurationFileBytes(written), ""), expected);
  }
}

TEST(ReadConfiguration, GivesTheSettingsTheFileStandsFor) {
  ConfigHome home;
  ConfigurationText written = SampleText();
  // A code is read as three decimal digits for each byte: "027072" is 27 and 72, or 1B 48 in hex.
  // A shorter group at the end still makes a byte, so "0277" gives 27 and 7, and an empty code
  // gives no bytes.
  written.code(PrinterCodeId::Expand) = "027072";
  written.code(PrinterCodeId::ExpandOff) = "027051015";
  written.code(PrinterCodeId::Condensed) = "0277";
  written.code(PrinterCodeId::Reset) = "";
  home.Write("SAMPLE.CFG", ConfigurationFileBytes(written));
  EXPECT_EQ(ReadConfigurationText(home.files, "C:\\SAMPLE.CFG", ""), written);
  Settings read;
  read.labelSize = 6;  // every setting becomes the file's
  ReadConfiguration(home.files, "C:\\SAMPLE.CFG", read);
  EXPECT_EQ(read.driveLetter, "A");
  EXPECT_FALSE(read.volumePrompt);
  EXPECT_EQ(read.tagline, "Backed up by Quillmark");
  EXPECT_EQ(read.labelFormat, 2);
  EXPECT_EQ(read.labelSize, 4);
  EXPECT_EQ(read.printerPort, 1);
  EXPECT_EQ(read.bytes(PrinterCodeId::Expand), "\x1B\x48");
  EXPECT_EQ(read.bytes(PrinterCodeId::ExpandOff), "\x1B\x33\x0F");
  EXPECT_EQ(read.bytes(PrinterCodeId::Condensed), "\x1B\x07");
  EXPECT_EQ(read.bytes(PrinterCodeId::CondensedOff), "\x12");
  EXPECT_EQ(read.bytes(PrinterCodeId::Reset), "");
  // A file without a tagline line leaves the tagline as it was.
  const std::string sixteenLines = ConfigurationFileBytes(written);
  // Cuts off the tagline and the two bytes of its CR LF, which leaves a file of sixteen complete
  // lines.
  home.Write("SAMPLE.CFG", sixteenLines.substr(0, sixteenLines.size() - read.tagline.size() - 2));
  read.tagline = "kept";
  ReadConfiguration(home.files, "C:\\SAMPLE.CFG", read);
  EXPECT_EQ(read.tagline, "kept");
}

// All different and in order, so a layout read one line too early or too late shows in the codes
// as well.
const std::vector<std::string> kCodes = {"001", "002", "003", "004", "005",
                                         "006", "007", "008", "009", "010"};

// Takes the head by value and extends that copy, so the lists shared between cases are not
// changed.
std::vector<std::string> Join(std::vector<std::string> head, const std::vector<std::string>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

TEST(ParseConfiguration, ReadsEveryFormOfFile) {
  // The strings are the fields as read, the numbers what SettingsOf makes of them. They can
  // differ: a format of "7" stays "7" as text but counts as 1 in the settings.
  struct Expected {
    std::string volumePrompt, driveLetter, labelFormat, labelSize, printerPort, tagline;
    int format, size, port;  // the settings they stand for
  };
  struct Case {
    const char* name;
    std::string bytes;
    Expected expected;
  };
  // The sixteen lines before the tagline in the present layout: version, volume prompt, drive,
  // format, size, port, then the codes.
  const std::vector<std::string> current = Join({"4.8", "N", "A", "2", "4", "1"}, kCodes);
  // The first line tells the layouts apart. In the oldest form it is the drive, followed by format
  // and port, so "A", "4", "2" reads as prompt Y, drive A, format 4, size 1 and port 2. Version
  // 2.0 has a prompt but no size, which also becomes 1. Halves go to the even neighbour: 2.5 gives
  // 2, while 3.5 gives 4 and 1.5 gives 2.
  const Case kCases[] = {
      {"written by DOS, CR LF",
       Lines(Join(current, {"My disks"})),
       {"N", "A", "2", "4", "1", "My disks", 2, 4, 1}},
      {"with a final Ctrl-Z",
       Lines(Join(current, {"My disks"})) + "\x1A",
       {"N", "A", "2", "4", "1", "My disks", 2, 4, 1}},
      {"with LF line ends",
       Lines(Join(current, {"My disks"}), "\n"),
       {"N", "A", "2", "4", "1", "My disks", 2, 4, 1}},
      {"saved as UTF-8 with a byte-order mark",
       "\xEF\xBB\xBF" + Lines(Join(current, {"My disks"})),
       {"N", "A", "2", "4", "1", "My disks", 2, 4, 1}},
      {"oldest form with a byte-order mark",
       "\xEF\xBB\xBF" + Lines(Join(Join({"A", "4", "2"}, kCodes), {"Old"})),
       {"Y", "A", "4", "1", "2", "Old", 4, 1, 2}},
      {"the last line without its line end",
       Lines(current) + "My disks",
       {"N", "A", "2", "4", "1", "My disks", 2, 4, 1}},
      {"16 lines: the tagline stays",
       Lines(current),
       {"N", "A", "2", "4", "1", "old tagline", 2, 4, 1}},
      {"16 lines and Ctrl-Z: the tagline stays",
       Lines(current) + "\x1A",
       {"N", "A", "2", "4", "1", "old tagline", 2, 4, 1}},
      {"oldest form: the first line is the drive",
       Lines(Join(Join({"A", "4", "2"}, kCodes), {"Old"})),
       {"Y", "A", "4", "1", "2", "Old", 4, 1, 2}},
      {"version 2.0: no size line",
       Lines(Join(Join({"2.0", "N", "B", "3", "1"}, kCodes), {"Two"})),
       {"N", "B", "3", "1", "1", "Two", 3, 1, 1}},
      {"format and size outside their ranges are used as 1",
       Lines(Join(Join({"4.8", "Y", "A", "7", "0", "1"}, kCodes), {"T"})),
       {"Y", "A", "7", "0", "1", "T", 1, 1, 1}},
      {"only an exact Y asks for the volume",
       Lines(Join(Join({"4.8", "y", "A", "1", "1", "1"}, kCodes), {"T"})),
       {"y", "A", "1", "1", "1", "T", 1, 1, 1}},
      {"a hand-edited drive letter with trailing blanks is its first character",
       Lines(Join(Join({"4.8", "Y", "A  ", "1", "1", "1"}, kCodes), {"T"})),
       {"Y", "A", "1", "1", "1", "T", 1, 1, 1}},
      {"the oldest form's drive line with trailing blanks",
       Lines(Join(Join({"B   ", "4", "2"}, kCodes), {"Old"})),
       {"Y", "B", "4", "1", "2", "Old", 4, 1, 2}},
      {"numbers round halves to even",
       Lines(Join(Join({"4.8", "Y", "A", "2.5", "3.5", "1.5"}, kCodes), {"T"})),
       {"Y", "A", "2.5", "3.5", "1.5", "T", 2, 4, 2}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The second argument is the tagline to fall back on, so it comes back in the cases whose file
    // has no tagline line.
    const ConfigurationText read = ParseConfiguration(c.bytes, "old tagline");
    const Expected& e = c.expected;
    EXPECT_EQ(read.volumePrompt, e.volumePrompt);
    EXPECT_EQ(read.driveLetter, e.driveLetter);
    EXPECT_EQ(read.labelFormat, e.labelFormat);
    EXPECT_EQ(read.labelSize, e.labelSize);
    EXPECT_EQ(read.printerPort, e.printerPort);
    EXPECT_EQ(read.tagline, e.tagline);
    EXPECT_EQ(std::vector<std::string>(read.codes.begin(), read.codes.end()), kCodes);
    const Settings settings = SettingsOf(read);
    EXPECT_EQ(settings.volumePrompt, e.volumePrompt == "Y");
    EXPECT_EQ(settings.labelFormat, e.format);
    EXPECT_EQ(settings.labelSize, e.size);
    EXPECT_EQ(settings.printerPort, e.port);
    // Reset is the last of the ten codes, and its "010" is decimal, hence the byte 0A.
    EXPECT_EQ(settings.bytes(PrinterCodeId::Reset), "\x0A");
  }
}

TEST(ParseConfiguration, AFileThatEndsBeforeResetFailsWith62) {
  std::vector<std::string> lines = Join({"4.8", "N", "A", "2", "4", "1"}, kCodes);
  // Without the last code fifteen lines remain. A missing tagline is allowed, but a missing code
  // is not.
  lines.pop_back();
  for (const std::string& ending : {std::string("\r\n"), std::string("\n")}) {
    SCOPED_TRACE(ending.size());
    // Stays empty if parsing succeeds, and an empty optional does not equal 62, so a missing
    // failure is caught as well.
    std::optional<int> failure;
    try {
      ParseConfiguration(Lines(lines, ending), "");
    } catch (const Failure& f) {
      failure = f.number();
    }
    EXPECT_EQ(failure, 62);
  }
  // A Ctrl-Z before the last code ends the file there.
  std::optional<int> failure;
  try {
    // The code and the tagline are there in the bytes but come after the Ctrl-Z, so they must not
    // count. The literal is split because the digits of "010" would otherwise join the hex escape.
    ParseConfiguration(Lines(Join(lines, {"\x1A"
                                          "010",
                                          "tag"})),
                       "");
  } catch (const Failure& f) {
    failure = f.number();
  }
  EXPECT_EQ(failure, 62);
}

}  // namespace
}  // namespace quillmark
