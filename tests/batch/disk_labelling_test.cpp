/*
 * Runs PrepareLabels on a small catalogue built in memory and checks what it leaves there: the
 * volume name, the rows still listed and the comments on files and on the disk. The helpers build
 * the read and the settings, and Names turns the rows back into text to compare. PrepareLabels
 * changes the read in place and returns the targets it could not find, so each test or case starts
 * from a fresh FourRows.
 */
#include "batch/disk_labelling.h"

#include <gtest/gtest.h>

namespace quillmark {
namespace {

FileEntry Row(const char* name, const char* directory = "") {
  FileEntry row;
  row.name = name;
  // Pads the name with blanks to the 12 characters of a catalogue row, which the expected names
  // below also show.
  row.name.resize(12, ' ');
  row.directory = directory;
  return row;
}

// A read of four rows, as Read Drive leaves them sorted: a backup, two SAVE.DATs (the root's
// and the one in GAMES) and a readme.
DiskRead FourRows() {
  DiskRead read;
  const FileEntry rows[] = {Row("OLD.BAK"), Row("SAVE.DAT"), Row("SAVE.DAT", "GAMES"),
                            Row("README.TXT")};
  // entries counts from 0 and row() from 1, so the first file goes to entries[0] and is read back
  // as row(1).
  for (const FileEntry& row : rows) read.catalogue.entries[read.catalogue.count++] = row;
  read.catalogue.disk.volume = "WORK";
  return read;
}

Settings Stock(int labelSize, bool volumePrompt = false) {
  Settings settings;
  settings.labelSize = labelSize;
  settings.volumePrompt = volumePrompt;
  return settings;
}

std::vector<std::string> Names(const Catalogue& catalogue) {
  std::vector<std::string> names;
  for (int row = 1; row <= catalogue.count; ++row) {
    const FileEntry& entry = catalogue.row(row);
    names.push_back((entry.directory.empty() ? "" : entry.directory + "\\") + entry.name);
  }
  return names;
}

TEST(PrepareLabels, TheVolumePromptAnsweredAsTyped) {
  struct Case {
    const char* name;
    std::optional<std::string> volume;
    bool prompt;
    std::string diskVolume;
    std::string expected;
  };
  // The name ends in capitals and is cut to 12 characters: "my box of disks" gives "MY BOX OF DI".
  // An empty name, given or left by the disk, becomes twelve 0xFF bytes.
  const Case cases[] = {
      {"not asked, none given", std::nullopt, false, "WORK", "WORK"},
      {"given", "my box of disks", false, "WORK", "MY BOX OF DI"},
      {"asked, Enter on the name shown", std::nullopt, true, "Work", "WORK"},
      {"asked of a disk without a name", std::nullopt, true, "", std::string(12, '\xFF')},
      {"given empty", "", false, "WORK", std::string(12, '\xFF')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DiskRead read = FourRows();
    read.catalogue.disk.volume = c.diskVolume;
    LabelChoices choices;
    choices.volume = c.volume;
    LibraryService off;
    PrepareLabels(read, "d.img", Stock(1, c.prompt), choices, off);
    EXPECT_EQ(read.catalogue.disk.volume, c.expected);
  }
}

TEST(PrepareLabels, ExcludesByWildcardAndCommentsLinesAndFiles) {
  DiskRead read = FourRows();
  const std::string longLine(60, 'x');
  LabelChoices choices;
  // Wildcards ignore case, so "*.bak" drops OLD.BAK. "NONE.*" matches no row and is not reported
  // as unknown.
  choices.excluded = {"*.bak", "NONE.*"};
  choices.diskComments = {"^Centred", longLine};
  choices.commentRows = {
      {"d.img", "GAMES\\SAVE.DAT", "the game's"},
      {"box/d.img", "readme.txt", "read me"},
      {"d.img", "2", "second line"},
      {"other.img", "README.TXT", "not this disk's"},
      {"d.img", "NOPE.TXT", "nowhere"},
      {"d.img", "6", "no such line"},
  };
  LibraryService off;
  const std::vector<std::string> unknown = PrepareLabels(read, "d.img", Stock(3), choices, off);
  // Only rows meant for this disk can be unknown, and they come back in the order given; those for
  // other.img and box/d.img are passed over in silence.
  EXPECT_EQ(unknown, (std::vector<std::string>{"NOPE.TXT", "6"}));
  const Catalogue& catalogue = read.catalogue;
  EXPECT_EQ(Names(catalogue),
            (std::vector<std::string>{"SAVE.DAT    ", "GAMES\\SAVE.DAT    ", "README.TXT  "}));
  EXPECT_EQ(catalogue.row(1).comment, "");
  EXPECT_EQ(catalogue.row(2).comment, "the game's");
  EXPECT_EQ(catalogue.row(3).comment, "");  // "box/d.img" is not the disk named "d.img"
  const auto& lines = catalogue.disk.diskComments;
  // The caret counts in the length: (42 - 8) / 2 = 17 blanks.
  EXPECT_EQ(lines[0], std::string(17, ' ') + "Centred") << "centred in the 42 of stock 3";
  EXPECT_EQ(lines[1], "second line") << "the comments file wins over --comment";
  EXPECT_EQ(lines[2], "");
}

TEST(PrepareLabels, AFileByNameInEveryDirectoryAndCutToItsField) {
  DiskRead read = FourRows();
  LabelChoices choices;
  choices.commentRows = {{"d.img", "save.dat", std::string(50, 'c')}};
  LibraryService off;
  // The row says "d.img" and still applies, since that is the file name of the path given here.
  PrepareLabels(read, "box/d.img", Stock(1), choices, off);
  EXPECT_EQ(read.catalogue.row(2).comment, std::string(38, 'c'));
  EXPECT_EQ(read.catalogue.row(3).comment, std::string(38, 'c'));
  EXPECT_EQ(read.catalogue.row(4).comment, "");
}

}  // namespace
}  // namespace quillmark
