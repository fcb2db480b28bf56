/*
 * Feeds short printer streams to InterpretEscp and checks the job that comes back: runs of text
 * with position, size and style, the length of paper used and whether the paper ran out. Each
 * stream gets a printer of its own, so no mode carries over from one case to the next. Style cases
 * look at the one character printed after the codes, motion cases at the last run, and skipping
 * cases at the joined text.
 */
#include "vprinter/escp_interpreter.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmark {
namespace {

using namespace std::string_literals;

constexpr int kInch = kUnitsPerInch;

PrintedJob Print(const std::string& stream, int pins = 9) {
  EscpPrinter printer;
  printer.pins = pins;
  return InterpretEscp(stream, printer);
}

// All printed text in order, runs joined by "|".
std::string Texts(const PrintedJob& job) {
  std::string out;
  for (const TextRun& run : job.runs) out += (out.empty() ? "" : "|") + run.text;
  return out;
}

TEST(EscpInterpreter, EachCodeSetsPitchWidthHeightAndWeight) {
  struct Case {
    const char* name;
    std::string codes;  // sent before the character "A"
    int cellWidth;      // 1/1080 inch
    int height;
    int baselineBelowTop;
    bool emphasised;
    bool doubleStrike;
    Script script;
  };
  // At 1080 units to the inch these are 108, 63 and 90, all whole numbers; 1080 / 63 gives the
  // 17.14 characters per inch of condensed print.
  constexpr int kPica = kInch / 10, kCondensed = kInch * 7 / 120, kElite = kInch / 12;
  // A hex escape takes in every hex digit that follows, so "\x1b" must be split from a letter such
  // as E or F, while W or S can follow directly. The s suffix keeps a NUL inside the string, where
  // a plain literal would end. A parameter may come as the value 1 or as the digit "1".
  const Case cases[] = {
      {"power-on: 10 cpi draft", "", kPica, 135, 105, false, false, Script::Normal},
      {"SI condensed 17.14 cpi", "\x0f", kCondensed, 135, 105, false, false, Script::Normal},
      {"ESC SI condensed", "\x1b\x0f", kCondensed, 135, 105, false, false, Script::Normal},
      {"DC2 ends condensed", "\x0f\x12", kPica, 135, 105, false, false, Script::Normal},
      {"SO expanded", "\x0e", 2 * kPica, 135, 105, false, false, Script::Normal},
      {"ESC SO expanded", "\x1b\x0e", 2 * kPica, 135, 105, false, false, Script::Normal},
      {"DC4 ends SO", "\x0e\x14", kPica, 135, 105, false, false, Script::Normal},
      {"CR ends SO", "\x0e\r", kPica, 135, 105, false, false, Script::Normal},
      {"ESC W 1", "\x1bW\x01", 2 * kPica, 135, 105, false, false, Script::Normal},
      {"ESC W \"1\"", "\x1bW1", 2 * kPica, 135, 105, false, false, Script::Normal},
      {"DC4 leaves ESC W 1", "\x1bW1\x14", 2 * kPica, 135, 105, false, false, Script::Normal},
      {"ESC W 1 outlives the line", "\x1bW1\r\n", 2 * kPica, 135, 105, false, false,
       Script::Normal},
      {"ESC W 0", "\x1bW1\x1bW\x00"s, kPica, 135, 105, false, false, Script::Normal},
      {"ESC W \"0\" ends SO too", "\x0e\x1bW0", kPica, 135, 105, false, false, Script::Normal},
      {"ESC W 2 changes nothing", "\x1bW\x02", kPica, 135, 105, false, false, Script::Normal},
      {"condensed expanded 8.57 cpi", "\x0f\x1bW1", 2 * kCondensed, 135, 105, false, false,
       Script::Normal},
      {"ESC M elite 12 cpi", "\x1bM", kElite, 135, 105, false, false, Script::Normal},
      {"condensed elite 20 cpi", "\x1bM\x0f", kInch / 20, 135, 105, false, false, Script::Normal},
      {"ESC P back to pica", "\x1bM\x1bP", kPica, 135, 105, false, false, Script::Normal},
      {"ESC E emphasised",
       "\x1b"
       "E",
       kPica, 135, 105, true, false, Script::Normal},
      {"ESC F",
       "\x1b"
       "E\x1b"
       "F",
       kPica, 135, 105, false, false, Script::Normal},
      {"ESC G double-strike", "\x1bG", kPica, 135, 105, false, true, Script::Normal},
      {"ESC H", "\x1bG\x1bH", kPica, 135, 105, false, false, Script::Normal},
      // Two thirds of the cell; a subscript stands in the lower part, a superscript in the upper.
      {"ESC S 1 subscript", "\x1bS\x01", kPica, 90, 45 + 70, false, false, Script::Subscript},
      {"ESC S \"1\"", "\x1bS1", kPica, 90, 115, false, false, Script::Subscript},
      {"ESC S 0 superscript", "\x1bS\x00"s, kPica, 90, 70, false, false, Script::Superscript},
      {"ESC S \"0\"", "\x1bS0", kPica, 90, 70, false, false, Script::Superscript},
      {"ESC T", "\x1bS1\x1bT", kPica, 135, 105, false, false, Script::Normal},
      {"ESC S 5 changes nothing", "\x1bS\x05", kPica, 135, 105, false, false, Script::Normal},
      {"ESC @ resets every mode",
       "\x0f\x1bW1\x1b"
       "E\x1bG\x1bS1\x1bM\x1b@",
       kPica, 135, 105, false, false, Script::Normal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PrintedJob job = Print(c.codes + "A");
    ASSERT_EQ(job.runs.size(), 1u);
    const TextRun& run = job.runs[0];
    EXPECT_EQ(run.text, "A");
    EXPECT_EQ(run.cellWidth, c.cellWidth);
    EXPECT_EQ(run.height, c.height);
    EXPECT_EQ(run.baseline - run.top, c.baselineBelowTop);
    EXPECT_EQ(run.emphasised, c.emphasised);
    EXPECT_EQ(run.doubleStrike, c.doubleStrike);
    EXPECT_EQ(run.script, c.script);
  }
}

TEST(EscpInterpreter, LineSpacingCodesSetTheAdvance) {
  struct Case {
    const char* name;
    std::string codes;  // sent after the first line's text, before its line end
    int pins;
    int advance;  // 1/1080 inch between the two lines
  };
  // The new spacing already applies to the line end that follows it. ESC 3 counts in 1/216 inch on
  // 9 pins and 1/180 inch on 24, which is 5 or 6 units a step: 20 steps give 100 or 120.
  const Case cases[] = {
      {"power-on 1/6 inch", "", 9, kInch / 6},
      {"ESC 0 1/8 inch",
       "\x1b"
       "0",
       9, kInch / 8},
      {"ESC 2 1/6 inch",
       "\x1b"
       "0\x1b"
       "2",
       9, kInch / 6},
      {"ESC 3 20 on 9 pins: 20/216 inch",
       "\x1b"
       "3\x14",
       9, 20 * kInch / 216},
      {"ESC 3 20 on 24 pins: 20/180 inch",
       "\x1b"
       "3\x14",
       24, 20 * kInch / 180},
      {"ESC 3 255 on 9 pins",
       "\x1b"
       "3\xff",
       9, 255 * kInch / 216},
      {"ESC 3 0 prints over the line",
       "\x1b"
       "3\x00"s,
       9, 0},
      {"ESC @ back to 1/6 inch",
       "\x1b"
       "3\x14\x1b@",
       9, kInch / 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PrintedJob job = Print("A" + c.codes + "\r\nB", c.pins);
    ASSERT_EQ(job.runs.size(), 2u);
    EXPECT_EQ(job.runs[1].top - job.runs[0].top, c.advance);
    EXPECT_EQ(job.runs[1].x, 0);
  }
}

TEST(EscpInterpreter, PaperAndCarriageMotion) {
  struct Case {
    const char* name;
    std::string stream;
    int x;    // of the last run
    int top;  // of the last run
  };
  // HT after one character goes to column 8, which is 8 * 108 = 864 units. FF goes to the top of
  // the next form, so the line fed before it adds nothing: the result is 11 inches, not 11 and
  // 1/6. Eighty characters at 10 to the inch fill the 8 inch line, and the next one wraps.
  const Case cases[] = {
      {"CR returns the carriage", "AB\rC", 0, 0},
      {"LF also returns the carriage", "AB\nC", 0, kInch / 6},
      {"VT without tab stops feeds a line", "A\vC", 0, kInch / 6},
      {"FF feeds to the next form", "A\r\n\fC", 0, 11 * kInch},
      {"HT to the power-on stop every 8 columns", "A\tC", 8 * kInch / 10, 0},
      {"BS backs up one column", "AB\bC", kInch / 10, 0},
      {"BS stops at the left end", "\b\bC", 0, 0},
      {"a full line continues below", std::string(80, 'x') + "C", 0, kInch / 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PrintedJob job = Print(c.stream);
    ASSERT_FALSE(job.runs.empty());
    EXPECT_EQ(job.runs.back().x, c.x);
    EXPECT_EQ(job.runs.back().top, c.top);
  }
}

// The larger of the two counts. "A" alone reaches down 135 units, 1/8 inch, with no feed; two line
// feeds of 180 units make 360, below the bottom of the "A".
TEST(EscpInterpreter, LengthIsTheFeedOrTheLowestCharacter) {
  EXPECT_EQ(Print("").length, 0);
  EXPECT_EQ(Print("A").length, kInch / 8);
  EXPECT_EQ(Print("A\r\n\r\n").length, kInch / 3);
  EXPECT_EQ(Print("A\f").length, 11 * kInch);
}

TEST(EscpInterpreter, OtherSequencesAreSkippedByTheirLength) {
  struct Case {
    const char* name;
    std::string stream;
    std::string printed;
  };
  // The "B" behind each sequence shows that its length was taken exactly: one byte too few would
  // print data, one too many would swallow the "B". ESC K announces 3 bytes, low byte first, and
  // "xyz" follows. ESC * has 2 columns of 3 bytes, "uvwxyz". ESC & covers 'x' to 'y', two
  // characters of 12 bytes, hence 24.
  const Case cases[] = {
      {"unknown command: ESC and one byte", "A\x1b~B", "AB"},
      {"ESC ! n (one parameter)", "A\x1b!xB", "AB"},
      {"ESC $ nL nH", "A\x1b$xyB", "AB"},
      {"ESC K graphics data", "A\x1bK\x03\x00xyzB"s, "AB"},
      {"ESC * 24-dot graphics, 3 bytes a column", "A\x1b*\x27\x02\x00uvwxyzB"s, "AB"},
      {"ESC ^ 9-dot graphics, 2 bytes a column", "A\x1b^\x00\x02\x00wxyzB"s, "AB"},
      {"ESC D tab list up to NUL",
       "A\x1b"
       "D\x08\x10\x00"
       "B"s,
       "AB"},
      {"ESC b channel and list",
       "A\x1b"
       "b\x01\x05\x00"
       "B"s,
       "AB"},
      {"ESC C n",
       "A\x1b"
       "CBB",
       "AB"},
      {"ESC C NUL n",
       "A\x1b"
       "C\x00\x0b"
       "B"s,
       "AB"},
      {"ESC ( extended command",
       "A\x1b(U\x01\x00\x0a"
       "B"s,
       "AB"},
      {"ESC & user characters, 12 bytes each", "A\x1b&\x00xy"s + std::string(24, 'z') + "B"s, "AB"},
      {"ESC . raster, plain", "A\x1b.\x00\x0a\x0a\x02\x10\x00wxyzB"s, "AB"},
      {"ESC . raster, run-length", "A\x1b.\x01\x0a\x0a\x01\x20\x00\x01xy\xfezB"s, "AB"},
      {"control codes print nothing",
       "A\x00\x07\x11\x13\x18\x7f"
       "B"s,
       "AB"},
      {"CP437 bytes are text", "\xcd\xb3\xff", "\xcd\xb3\xff"},
      // Cut short by the end of the stream: what is there is printed, the rest never comes.
      {"lone ESC at the end", "A\x1b", "A"},
      {"ESC W without its n", "A\x1bW", "A"},
      {"ESC 3 without its n",
       "A\x1b"
       "3",
       "A"},
      {"graphics shorter than announced", "A\x1bK\xc8\x00xyz"s, "A"},
      {"tab list without its NUL",
       "A\x1b"
       "D\x01\x02",
       "A"},
      {"extended command shorter than announced", "A\x1b(U\xff\xff", "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Texts() puts "|" between runs, so "AB" also shows that a skipped sequence doesn't split the
    // run.
    EXPECT_EQ(Texts(Print(c.stream)), c.printed);
  }
}

// On 9 pins the table above takes a fixed 12 bytes for each character. Here the length stands in
// the data itself, so it must be read from there: 2 * 3 = 6 bytes, "uvwxyz".
TEST(EscpInterpreter, DownloadedCharactersOn24PinsCountTheirColumns) {
  // a0 a1 a2 then a1 columns of 3 bytes: here 2 columns.
  EXPECT_EQ(Texts(Print("A\x1b&\x00xx\x00\x02\x00uvwxyzB"s, 24)), "AB");
}

TEST(EscpInterpreter, RunsSplitWhereTheStyleChanges) {
  const PrintedJob job = Print(
      "ab\x1b"
      "Ecd\x1b"
      "F\x0f"
      "ef\r\ngh");
  ASSERT_EQ(job.runs.size(), 4u);
  // "ef" and "gh" share the condensed style but stand on different lines, so they are separate
  // runs. ESC F and SI together make one split, with no empty run between them.
  EXPECT_EQ(Texts(job), "ab|cd|ef|gh");
  EXPECT_EQ(job.runs[1].x, 2 * kInch / 10);
  // "ef" starts after four characters of 108 units; the narrower pitch counts only from there on.
  EXPECT_EQ(job.runs[2].x, 4 * kInch / 10);
}

// 2,000 forms of 11 inches are paper like any other; past kPaperInches the paper runs out, and
// the job says so, instead of a position overflowing.
TEST(EscpInterpreter, PaperRunsOutInsteadOfOverflowing) {
  const PrintedJob fed = Print(std::string(2000, '\f') + "A");
  ASSERT_EQ(fed.runs.size(), 1u);
  EXPECT_EQ(fed.runs[0].top, 2000 * 11 * kInch);
  EXPECT_FALSE(fed.paperRanOut);
  // The division rounds down, and ten more forms carry the feed well past the end of the paper, so
  // the "A" is not printed.
  const PrintedJob job = Print(std::string(kPaperInches / 11 + 10, '\f') + "A");
  EXPECT_TRUE(job.runs.empty());
  EXPECT_TRUE(job.paperRanOut);
  // The feed that crosses the limit may still count, so the length can pass it by up to one form.
  EXPECT_LE(job.length, kPaperLength + 11 * kInch);
}

}  // namespace
}  // namespace quillmark
