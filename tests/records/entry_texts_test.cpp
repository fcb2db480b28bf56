/*
 * Checks the texts made from a file entry: the columns for size, date, time and attributes, the
 * listing line that joins them, and the date of a read. Entries hold packed DOS words, which the
 * tests build from calendar values or give as raw bits to reach odd dates and times. The columns
 * have fixed widths, and a missing date becomes blanks, so lines stay aligned.
 */
#include "records/entry_texts.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/dos_stamp.h"

namespace quillmark {
namespace {

using testing::DosDate;
using testing::DosTime;

// Builds a row with a fixed date and time, so that only name, size and attributes vary. Names must
// come padded to 12 characters, as the line is laid out from them.
FileEntry ListedRow(const char* name, std::uint32_t size, std::uint8_t attributes) {
  return {name, DosDate(1992, 1, 5), DosTime(13, 5, 8), size, {attributes}, "a comment", ""};
}

TEST(FileListLine, LaysOutNameSizeDateAndTime) {
  struct Case {
    FileEntry row;
    const char* line;
  };
  // The last size is too long for its column: 12345678 / 1024 is 12056.3, rounded up to 12057K.
  const Case cases[] = {
      {ListedRow("README.TXT  ", 1234, kDosArchive),
       "README.TXT       1234   1-05-1992   1:05:08pm"},
      {ListedRow("DOCS        ", 0, kDosDirectory),
       "DOCS            <DIR>   1-05-1992   1:05:08pm"},
      {ListedRow("LABELNAM.E12", 0, kDosVolumeLabel),
       "LABELNAM.E12    <VOL>   1-05-1992   1:05:08pm"},
      {ListedRow("HUGE.ARC    ", 12345678, kDosReadOnly | kDosArchive),
       "HUGE.ARC       12057K   1-05-1992   1:05:08pm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row.name);
    const std::string line = FileListLine(c.row);
    EXPECT_EQ(line, c.line);
    // 12 for the name, 7 for the size, 10 each for date and time, and three gaps of two blanks
    // make 45.
    EXPECT_EQ(line.size(), 45u);
  }
}

// A catalogued directory keeps no date; the line keeps its columns.
TEST(FileListLine, ARowWithoutADateShowsBlanks) {
  FileEntry row = ListedRow("DOCS        ", 0, kDosDirectory);
  row.date.reset();
  EXPECT_EQ(FileListLine(row), "DOCS            <DIR>               1:05:08pm");
}

TEST(FileListLines, EndAtTheFirstRowWithoutAName) {
  std::vector<FileEntry> table = {ListedRow("A.TXT       ", 1, kDosArchive),
                                  ListedRow("B.TXT       ", 2, kDosArchive)};
  EXPECT_EQ(FileListLines(table),
            (std::vector<std::string>{FileListLine(table[0]), FileListLine(table[1])}));
  // A default entry has no name and so ends the list, even with named rows after it.
  table.insert(table.begin() + 1, FileEntry{});  // so B.TXT is never listed
  EXPECT_EQ(FileListLines(table), std::vector<std::string>{FileListLine(table[0])});
  // A table of empty rows lists nothing, just like a table without rows.
  EXPECT_TRUE(FileListLines(std::vector<FileEntry>(3)).empty());
  EXPECT_TRUE(FileListLines({}).empty());
}

TEST(TimeText, TwelveHourClockWithAmOrPm) {
  struct Case {
    std::uint16_t time;
    const char* text;
  };
  // Hour 0 and hour 12 both show as 12, told apart by am and pm. Values are not checked for range:
  // hour 31 less 12 gives 19, and minute 63 is shown as it stands.
  for (const Case& c :
       {Case{0, "12:00:00am"}, Case{DosTime(23, 59, 58), "11:59:58pm"},
        Case{DosTime(12, 0, 0), "12:00:00pm"}, Case{DosTime(13, 5, 8), " 1:05:08pm"},
        Case{DosTime(9, 26, 54), " 9:26:54am"},
        Case{DosTime(31, 63, 62), "19:63:62pm"}}) {  // every bit set
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TimeText(c.time), c.text);
  }
}

TEST(DateText, MonthDayAndYearFrom1980) {
  struct Case {
    std::uint16_t date;
    const char* text;
  };
  // The word holds the year since 1980 in its top 7 bits, then 4 bits of month and 5 of day.
  // 0xF821 splits into 124, 1 and 1, hence 2104. The month is padded with a blank and the day with
  // a zero, and a zero word shows month and day 0.
  for (const Case& c :
       {Case{DosDate(1992, 1, 5), " 1-05-1992"}, Case{DosDate(1993, 12, 31), "12-31-1993"},
        Case{DosDate(1980, 1, 1), " 1-01-1980"},
        Case{0xF821, " 1-01-2104"},  // the top bit: 1980 + 64 and more
        Case{0, " 0-00-1980"}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DateText(c.date), c.text);
  }
}

TEST(AttributeLetters, OneLetterPerBitInFixedOrder) {
  struct Case {
    std::uint8_t attributes;
    const char* letters;
  };
  // From the lowest bit up the letters are R, H, S, V, D and A. 0x27 is 0x20 + 4 + 2 + 1, which
  // sets A, S, H and R.
  for (const Case& c :
       {Case{0, "______"}, Case{0x20, "_____A"}, Case{0x10, "____D_"}, Case{0x08, "___V__"},
        Case{0x27, "RHS__A"}, Case{0x3F, "RHSVDA"}, Case{0x12, "_H__D_"}}) {
    SCOPED_TRACE(c.letters);
    EXPECT_EQ(AttributeLetters({c.attributes}), c.letters);
  }
}

TEST(PrintableText, EachControlByteBecomesOnePlaceholder) {
  struct Case {
    const char* name;
    std::string text, printable;
  };
  // Literals are split after an escape where the next letter, such as B or C, would count as a hex
  // digit. The text starting with a NUL is given its length, since it would otherwise end at once.
  const Case cases[] = {
      {"plain", "README.TXT", "README.TXT"},
      {"escape, bell, form feed",
       "A\x1b"
       "B\x07"
       "C\x0c",
       "A?B?C?"},
      {"the first and the last control byte", std::string("\x00\x1f", 2), "??"},
      {"delete", "X\x7fY", "X?Y"},
      {"the blank and CP437 letters stay", " \x80\xE1\xFF", " \x80\xE1\xFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PrintableText(c.text), c.printable);
  }
  // Goes through all byte values, so that nothing but 0 to 31 and 127 is replaced.
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    EXPECT_EQ(PrintableText(std::string(1, c)), byte < 32 || byte == 127 ? "?" : std::string(1, c))
        << byte;
  }
}

TEST(SizeText, FitsEverySizeIntoSevenColumns) {
  struct Case {
    std::uint32_t bytes;
    const char* shown;
  };
  // Seven digits fit as plain bytes, so 9999999 is the last size shown that way. K leaves room for
  // six digits: 999999 * 1024 is 1023998976, and one byte more moves on to M. Rounding up makes
  // 4294967295 bytes 4096M.
  const Case cases[] = {
      {1234, "   1234"},       {0, "      0"},           {1457664, "1457664"},
      {9999999, "9999999"},    {10000000, "  9766K"},     // 9765.6 K rounded up
      {12345678, " 12057K"},   {12288000, " 12000K"},     // an exact number of K is not rounded
      {1023998976, "999999K"},                            // the largest K that fits
      {1023998977, "   977M"},                            // one byte more: 976.6 M rounded up
      {2147483647, "  2048M"}, {4294967295u, "  4096M"},  // sizes count unsigned
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(SizeText(c.bytes), c.shown);
  }
}

TEST(EntryColumns, DirectoriesAndTheLabelShowNoSize) {
  struct Case {
    std::uint8_t attributes;
    const char* size;
  };
  // The row keeps 1234 as its size throughout, so the attributes alone decide what is shown. With
  // both bits set, as in 0x18, the label wins over the directory.
  for (const Case& c : {Case{0x20, "   1234"}, Case{0x21, "   1234"}, Case{0x10, "  <DIR>"},
                        Case{0x08, "  <VOL>"}, Case{0x18, "  <VOL>"}}) {
    SCOPED_TRACE(AttributeLetters({c.attributes}));
    const FileEntry row{
        "NAME.TXT    ", DosDate(1992, 1, 5), DosTime(13, 5, 8), 1234, {c.attributes}, "", ""};
    EXPECT_EQ(SizeColumn(row), c.size);
    EXPECT_EQ(DateColumn(row), " 1-05-1992");
    EXPECT_EQ(TimeColumn(row), " 1:05:08pm");
  }
}

TEST(EntryColumns, ARowWithoutADateShowsBlanks) {
  const FileEntry row{"DOCS        ", std::nullopt, DosTime(13, 5, 8), 0, {kDosDirectory}, "", ""};
  // Ten blanks, the width of a date, keep the time in its place.
  EXPECT_EQ(DateColumn(row), "          ");
  EXPECT_EQ(TimeColumn(row), " 1:05:08pm");
}

// The date of a read as the labels print it and the library keeps it, and back from the
// library's text; no other text is a date.
TEST(ReadDateText, MonthDayYearAndBack) {
  struct Case {
    std::optional<CalendarDate> date;
    const char* text;
  };
  // Month and day are padded with zeros and parted by slashes, unlike in the listing's dates. No
  // date and the empty text stand for each other in both directions.
  for (const Case& c : {Case{CalendarDate{2026, 12, 20}, "12/20/2026"},
                        Case{CalendarDate{1993, 4, 2}, "04/02/1993"}, Case{std::nullopt, ""}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadDateText(c.date), c.text);
    EXPECT_EQ(ReadDateOfText(c.text), c.date);
  }
  // Refused for missing zeros, for hyphens, for letters in place of digits and for a trailing
  // blank.
  for (const char* other : {"1/2/1993", "12-21-2026", "ab/cd/efgh", "12/20/2026 "}) {
    SCOPED_TRACE(other);
    EXPECT_EQ(ReadDateOfText(other), std::nullopt);
  }
}

}  // namespace
}  // namespace quillmark
