/*
 * Checks byte for byte how file rows become label lines. RenderFileLines writes the rows into a
 * LabelRun, CheckLabelBreak ends a full label and heads the next, and FinishLabel fills a label up
 * and closes it. They share the run: output collects the bytes, labelLines counts the lines on the
 * current label and labelNumber says which label that is. Some tests render a whole catalogue,
 * others set labelLines by hand and call one step alone.
 */
#include "labels/label_renderer.h"

#include <gtest/gtest.h>

#include "labels/label_fixture.h"
#include "labels/label_geometry.h"
#include "support/golden.h"

namespace quillmark {
namespace {

using testing::File;
using testing::LabelSettings;
using testing::ReadableBytes;

// A catalogue of `count` files named F01.TXT, F02.TXT, ... with the size 100 + row.
Catalogue NumberedFiles(int count) {
  // Rows count from 1. The name is padded to twelve characters, which holds while the number has
  // two digits, so count must stay below 100.
  Catalogue catalogue;
  for (int row = 1; row <= count; ++row) {
    const std::string number = (row < 10 ? "0" : "") + std::to_string(row);
    catalogue.row(row) = File(("F" + number + ".TXT     ").c_str(), testing::DosDate(1992, 1, 5),
                              testing::DosTime(13, 5, 8), static_cast<std::uint32_t>(100 + row),
                              ("comment " + number).c_str());
  }
  catalogue.count = count;
  catalogue.disk.volume = "VOL";
  return catalogue;
}

// The file lines, continuation headers and closing lines of a copy without disk comments.
std::string Render(const Catalogue& catalogue, const Settings& settings) {
  // The total in "2 of 2" is fixed here, before any row is rendered. The first label's header is
  // not part of the output, which starts straight at the first file row.
  LabelRun run(settings, catalogue.disk, CountLabels(catalogue, settings));
  RenderFileLines(run, catalogue.entries, catalogue.count, settings.labelFormat);
  return ReadableBytes(run.output);
}

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

const std::string kCrLf = "<CR><LF>\n";
// Globals of one file are initialised in the order they are written, so kCrLf has to stand above
// the two strings built from it. VOL is set to the right in 13 columns: ten blanks and three
// letters.
const std::string kStock1Header =
    "<ESC>S1<SI><ESC>ELabel: 2 of 2                   "
    "<ESC>T<ESC>W1          VOL<ESC>W0<CR><LF>\n" +
    std::string(59, '-') + kCrLf + "<ESC>W0<ESC>S1<ESC>F";
// The tagline has 39 characters; centred in 58 columns it leaves 19 over, ten of them in front.
const std::string kStock1Tagline =
    "<ESC>E          Quillmark - labels that fit every disk.<ESC>F<CR><LF>\n" + kCrLf;

// An entry is 31 columns wide. Five files make three lines, and the missing sixth entry prints as
// 31 blanks so that the last line keeps its width of 62.
TEST(RenderFileLines, FiveRowsInTwosEndWithABlankEntry) {
  const std::string out = Render(NumberedFiles(5), LabelSettings(1, 1));
  const std::string blank(31, ' ');
  EXPECT_EQ(out,
            "F01.TXT         101  1-05-92   F02.TXT         102  1-05-92   <CR><LF>\n"
            "F03.TXT         103  1-05-92   F04.TXT         104  1-05-92   <CR><LF>\n"
            "F05.TXT         105  1-05-92   " +
                blank + "<CR><LF>\n" + Repeat(kCrLf, 4) +
                kStock1Tagline);  // lines 5-8 of the label
}

// Sixteen files fill the eight lines, so the break comes before file 17. Label 2 then has one
// line, and 8 - 1 - 1 = 6 empty ones follow before the tagline.
TEST(RenderFileLines, TheNinthLineOfStockOneStartsLabelTwo) {
  const std::string out = Render(NumberedFiles(17), LabelSettings(1, 1));
  const std::string eighth =
      "F15.TXT         115  1-05-92   F16.TXT         116  1-05-92   <CR><LF>\n";
  const std::string ninth = "F17.TXT         117  1-05-92   " + std::string(31, ' ') + kCrLf;
  const auto at = out.find(eighth);
  // Without this stop, adding the length to npos would wrap round to a small offset and the wrong
  // text would be compared.
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(out.substr(at + eighth.size()),
            Repeat(kCrLf, 2) + kStock1Header + ninth + Repeat(kCrLf, 6) + kStock1Tagline);
}

// The break comes as soon as the label is full, even with no file left to print. CountLabels
// agrees: 8 file lines + 1 = 9, which takes two labels.
TEST(RenderFileLines, ALabelFilledByItsLastLineLeavesAnEmptyLastLabel) {
  const std::string out = Render(NumberedFiles(16), LabelSettings(1, 1));
  const std::string last =
      "F15.TXT         115  1-05-92   F16.TXT         116  1-05-92   <CR><LF>\n";
  const auto at = out.find(last);
  ASSERT_NE(at, std::string::npos);
  // The empty label is filled from its second line to its eighth.
  EXPECT_EQ(out.substr(at + last.size()),
            Repeat(kCrLf, 2) + kStock1Header + Repeat(kCrLf, 7) + kStock1Tagline);
}

TEST(RenderFileLines, ElevenNameCommentEntriesFillTheSquareLabel) {
  struct Case {
    int files;
    bool secondLabel;
  };
  // At two lines a file, ten files take 20 of the 22 lines and stay on one label; eleven take all
  // 22 and bring on the break.
  for (const Case& c : {Case{10, false}, Case{11, true}}) {
    SCOPED_TRACE(c.files);
    const std::string out = Render(NumberedFiles(c.files), LabelSettings(3, 4));
    EXPECT_NE(out.find(" F10.TXT          110  1-05-92 <CR><LF>\n"
                       "      comment 10                              <CR><LF>\n"),
              std::string::npos);
    EXPECT_EQ(
        out.find("Label: 2 of 2         <ESC>T<ESC>W1         VOL<ESC>W0") != std::string::npos,
        c.secondLabel);
  }
}

TEST(FinishLabel, FillsEachStockToItsLastLineAndClosesIt) {
  struct Case {
    int size;
    int emptyLines;  // before the tagline, with one line counted on the label
    std::string tagline;
    std::string after;
  };
  const std::string tag = "Quillmark - labels that fit every disk.";
  // With one line used, stocks 1 to 5 get their line count less two: 8 gives 6, 39 gives 37. Stock
  // 6 takes 55. Stock 3 closes with 23 blanks in place of the tagline, which stands in its header
  // instead.
  const Case cases[] = {
      {1, 6, std::string(10, ' ') + tag, kCrLf},
      {2, 11, std::string(14, ' ') + tag, Repeat(kCrLf, 2)},
      {3, 20, std::string(23, ' '), Repeat(kCrLf, 4)},
      {4, 18, std::string(4, ' ') + tag, kCrLf},
      {5, 37, std::string(50, ' ') + tag, kCrLf},
      {6, 55, std::string(23, ' ') + tag, kCrLf + std::string(132, '-') + kCrLf + Repeat(kCrLf, 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const Settings settings = LabelSettings(c.size, 1);
    DiskInfo disk;
    LabelRun run(settings, disk, 1);
    run.labelLines = 1;
    FinishLabel(run);
    EXPECT_EQ(ReadableBytes(run.output),
              Repeat(kCrLf, c.emptyLines) + "<ESC>E" + c.tagline + "<ESC>F<CR><LF>\n" + c.after);
  }
}

// Both differences go negative here, the room for empty lines and the blanks before the tagline.
// They must count as zero, and the tagline prints whole.
TEST(FinishLabel, ALabelFullerThanItsLastLineGetsNoEmptyLines) {
  Settings settings = LabelSettings(1, 1);
  settings.tagline = std::string(70, 'T');  // wider than the 58 columns it is centred in
  DiskInfo disk;
  LabelRun run(settings, disk, 1);
  run.labelLines = 8;
  FinishLabel(run);
  EXPECT_EQ(ReadableBytes(run.output), "<ESC>E" + settings.tagline + "<ESC>F<CR><LF>\n" + kCrLf);
}

TEST(CheckLabelBreak, WaitsForAFullLabel) {
  const Settings settings = LabelSettings(4, 1);
  DiskInfo disk;
  disk.volume = "ABCDEFGHIJKL";
  LabelRun run(settings, disk, 3);
  run.labelLines = 19;
  CheckLabelBreak(run);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.labelNumber, 1);
  // The break fires at exactly the stock's 20 lines, then moves to the next number and counts
  // lines from zero again.
  run.labelLines = 20;
  CheckLabelBreak(run);
  // A twelve-character volume fills its room on the narrow stock without a blank.
  EXPECT_EQ(ReadableBytes(run.output), Repeat(kCrLf, 2) +
                                           "<ESC>S1<SI><ESC>ELabel: 2 of 3         "
                                           "<ESC>T<ESC>W1ABCDEFGHIJKL<ESC>W0<CR><LF>\n" +
                                           std::string(46, '-') + kCrLf + "<ESC>W0<ESC>S1<ESC>F");
  EXPECT_EQ(run.labelNumber, 2);
  EXPECT_EQ(run.labelLines, 0);
}

TEST(CheckLabelBreak, EveryStockHeadsItsNextLabel) {
  struct Case {
    int size;
    std::string header;  // between the set-up codes and the closing codes
  };
  const std::string tag = "Quillmark - labels that fit every disk.";
  const std::string sleeve(40, ' '), insert(11, ' ');
  const std::string wideLabel = "Label: 2 of 3" + std::string(19, ' ');
  const std::string shortLabel = "Label: 2 of 3" + std::string(9, ' ');
  const auto volume = [](int width) {
    // VOL takes three of the columns; a width below three would turn into a huge length and throw.
    return "<ESC>T<ESC>W1" + std::string(width - 3, ' ') + "VOL<ESC>W0<CR><LF>\n";
  };
  const auto dashes = [](int count) { return std::string(count, '-') + "<CR><LF>\n"; };
  const Case cases[] = {
      {1, wideLabel + volume(13) + dashes(59)},
      {2, kCrLf + wideLabel + volume(17) + dashes(66)},
      {3, Repeat(kCrLf, 3) + "    " + tag + kCrLf + Repeat(kCrLf, 4) +
              "  <ESC>TFirst line<ESC>S1<CR><LF>\n" + kCrLf + shortLabel + volume(12) + dashes(46)},
      {4, shortLabel + volume(12) + dashes(46)},
      {5, dashes(132) + sleeve + wideLabel + volume(13) + sleeve + dashes(59)},
      {6, dashes(86) + insert + wideLabel + volume(17) + insert + dashes(66)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const Settings settings = LabelSettings(c.size, 1);
    DiskInfo disk;
    disk.volume = "VOL";
    // Set for every stock, though just the square stock 3 prints it in its header.
    disk.diskComments[0] = "First line";
    LabelRun run(settings, disk, 3);
    run.labelLines = StockOf(c.size).linesPerLabel;
    CheckLabelBreak(run);
    EXPECT_EQ(ReadableBytes(run.output),
              Repeat(kCrLf, 2) + "<ESC>S1<SI><ESC>E" + c.header + "<ESC>W0<ESC>S1<ESC>F");
  }
}

}  // namespace
}  // namespace quillmark
