/*
 * Tests how a sheet template is read from key = value text, how it is fitted to a label stock, and
 * how templates are named and found. Most texts come from two sound ones, kSound for a sheet with
 * a grid of cells and kRoll for a label roll, with one line changed for a faulty case. A sheet
 * that ReadSheetTemplate accepts is what ForStock then lays out for one stock.
 */
#include "platform/printer/sheet_template.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/golden.h"

namespace quillmark {
namespace {

constexpr char kSound[] =
    "# a comment line\n"
    "name = test-sheet\n"
    "paper = a4\n"
    "stock = 3   # the square stock\n"
    "label-width = 70mm\n"
    "label-height = 2.75in\n"
    "columns = 2\n"
    "rows = 3\n"
    "first-cell = 10mm 0.5in\n"
    "pitch = 80mm 3in\n"
    "corner-radius = 2mm\n";

// The sound template with the line that starts with `key` replaced by `line` (or left out).
std::string With(const std::string& key, const std::string& line) {
  std::string text = kSound;
  // The line break keeps a key from matching inside a line. The key must be there: otherwise find
  // gives npos, npos + 1 wraps to 0, and the first line is replaced.
  const std::size_t at = text.find("\n" + key) + 1;
  text.replace(at, text.find('\n', at) + 1 - at, line.empty() ? "" : line + "\n");
  return text;
}

TEST(ReadSheetTemplate, ReadsEveryFieldInInchesOrMillimetres) {
  const SheetReading reading = ReadSheetTemplate(kSound);
  ASSERT_TRUE(reading.sheet) << reading.problem;
  const SheetTemplate& s = *reading.sheet;
  EXPECT_EQ(s.name, "test-sheet");
  EXPECT_EQ(s.paperName, "a4");
  EXPECT_EQ(s.kind, PaperKind::Sheet);
  EXPECT_DOUBLE_EQ(s.paperWidth, 210 / 25.4);
  EXPECT_DOUBLE_EQ(s.paperHeight, 297 / 25.4);
  EXPECT_EQ(s.stock, 3);
  EXPECT_EQ(s.stocks, std::vector<int>{3});
  EXPECT_DOUBLE_EQ(s.labelWidth, 70 / 25.4);
  EXPECT_DOUBLE_EQ(s.labelHeight, 2.75);
  EXPECT_EQ(s.CellsPerSheet(), 6);
  EXPECT_DOUBLE_EQ(s.left, 10 / 25.4);
  EXPECT_DOUBLE_EQ(s.top, 0.5);
  EXPECT_DOUBLE_EQ(s.pitchAcross, 80 / 25.4);
  EXPECT_DOUBLE_EQ(s.pitchDown, 3);
  EXPECT_DOUBLE_EQ(s.cornerRadius, 2 / 25.4);
}

TEST(ReadSheetTemplate, RefusesAFaultyTemplateSayingWhy) {
  struct Case {
    std::string text;
    const char* problem;
  };
  // A length needs its unit here, so 70 alone is refused, unlike in gLabels files. Four rows reach
  // 0.5 + 9 + 2.75 = 12.25 inches on 11.69, and a first cell at 70 mm reaches 220 mm on 210. The
  // message names the last cell, even where an earlier one is over the edge too.
  const Case cases[] = {
      {With("rows", ""), "no rows"},
      {With("corner-radius", ""), "no corner-radius"},
      {With("paper", "paper = continuous"), "bad paper 'continuous'"},
      {With("stock", "stock = 7"), "bad stock '7'"},
      {With("columns", "columns = 2.5"), "bad columns '2.5'"},
      {With("label-width", "label-width = 70"), "bad label-width '70'"},
      {With("first-cell", "first-cell = 10mm"), "bad first-cell '10mm'"},
      {With("name", "colour = red"), "unknown key 'colour'"},
      {With("name", "name = a/b"), "bad name 'a/b'"},
      {std::string(kSound) + "rows = 2\n", "'rows' twice"},
      {With("rows", "rows = 4"), "cell 8 is off the page"},
      {With("first-cell", "first-cell = 70mm 0.5in"), "cell 6 is off the page"},
      {With("pitch", "pitch = 60mm 3in"), "the pitch across is less than a label's width"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    const SheetReading reading = ReadSheetTemplate(c.text);
    EXPECT_FALSE(reading.sheet);
    EXPECT_NE(reading.problem.find(c.problem), std::string::npos) << reading.problem;
  }
}

// A roll gives no columns, rows, first-cell or pitch. The first of its four margins is the top
// one.
constexpr char kRoll[] =
    "name = test-roll\n"
    "paper = roll\n"
    "stock = 4 1\n"
    "label-width = 2.3125in\n"
    "label-height = 4in\n"
    "corner-radius = 0.1in\n"
    "resolution = 300\n"
    "margins = 0.2in 0.05in 0.05in 0.05in\n";

TEST(ReadSheetTemplate, ARollIsOneLabelAPageForEachStockItNames) {
  const SheetReading reading = ReadSheetTemplate(kRoll);
  ASSERT_TRUE(reading.sheet) << reading.problem;
  const SheetTemplate& s = *reading.sheet;
  EXPECT_EQ(s.kind, PaperKind::Roll);
  EXPECT_EQ(s.stocks, (std::vector<int>{4, 1}));
  // The first stock named is the one in use until ForStock chooses another.
  EXPECT_EQ(s.stock, 4);
  EXPECT_EQ(s.CellsPerSheet(), 1);
  EXPECT_DOUBLE_EQ(s.paperWidth, 2.3125);
  EXPECT_DOUBLE_EQ(s.paperHeight, 4);
  EXPECT_EQ(s.resolution, 300);
  EXPECT_DOUBLE_EQ(s.marginTop, 0.2);

  struct Case {
    std::string text;
    const char* problem;
  };
  const auto roll = [](const std::string& key, const std::string& line) {
    std::string text = kRoll;
    // The name line has no line break before it, so for it find gives npos, which wraps to 0 with
    // the + 1. That is just where the name line starts, so name must stay first in kRoll.
    const std::size_t at = text.find("\n" + key) + 1;
    text.replace(at, text.find('\n', at) + 1 - at, line.empty() ? "" : line + "\n");
    return text;
  };
  // Stock 3 is 2.75 inches square, so turning it does not help on a 2.3125 inch roll or on 62 mm
  // (2.44 inch) tape. A tape takes no label-height, since its length follows from the label.
  const Case cases[] = {
      {roll("stock", "stock = 3"), "a label of stock 3 does not fit"},
      {roll("stock", "stock = 4 4"), "bad stock '4 4'"},
      {roll("resolution", "resolution = 600"), "bad resolution '600'"},
      {roll("resolution", ""), "no resolution"},
      {roll("margins", "margins = 0.1in 0.1in"), "bad margins '0.1in 0.1in'"},
      {roll("margins", "margins = 1in 1in 1in 1in 1in"), "bad margins"},
      {roll("name", "name = test-roll\ncolumns = 2"), "columns is not for paper roll"},
      {roll("label-height", ""), "no label-height"},
      {std::string(kSound) + "resolution = 300\n", "resolution is not for paper a4"},
      {"name = tape\npaper = tape\nstock = 3\nlabel-width = 62mm\ncorner-radius = 0in\n"
       "resolution = 300\n",
       "a label of stock 3 does not fit"},
      {"name = tape\npaper = tape\nstock = 4\nlabel-width = 62mm\nlabel-height = 1in\n"
       "corner-radius = 0in\nresolution = 300\n",
       "label-height is not for paper tape"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    const SheetReading bad = ReadSheetTemplate(c.text);
    EXPECT_FALSE(bad.sheet);
    EXPECT_NE(bad.problem.find(c.problem), std::string::npos) << bad.problem;
  }
}

TEST(ForStock, TurnsTheLabelThatOnlyFitsTurnedAndCutsATapeToItsLength) {
  const SheetTemplate roll = *ReadSheetTemplate(kRoll).sheet;
  const SheetTemplate four = ForStock(roll, 4);  // 2 3/4 x 2 inch across a 2 5/16 inch label
  EXPECT_EQ(four.stock, 4);
  EXPECT_TRUE(four.turned);
  // Drawn smaller by what the top and bottom margins take of its 4 inches, moved in by them.
  EXPECT_DOUBLE_EQ(four.fit, (4 - 0.25) / 4);
  // fit is 3.75 / 4 = 0.9375, less than the 2.2125 / 2.3125 = 0.957 that the side margins leave.
  // left and top are in the scale before shrinking: left is 0.05 / 0.9375 = 0.0533, and shrinking
  // brings it back to the margin.
  EXPECT_DOUBLE_EQ(four.left * four.fit, 0.05);
  EXPECT_DOUBLE_EQ(four.top * four.fit, 0.2);
  EXPECT_EQ(ForStock(roll, 2).stock, 4);  // one it does not take: its first

  const SheetTemplate tape = *ReadSheetTemplate(
                                  "name = tape\npaper = tape\nstock = 4 2\nlabel-width = 62mm\n"
                                  "corner-radius = 0in\nresolution = 300\n")
                                  .sheet;
  struct Case {
    int stock;
    bool turned;
    double length;  // inches of tape
  };
  // 62 mm is 2.44 inches, so each label lies with its long side along the tape, and that side is
  // the length cut: 2.75 for stock 4, 4 for stock 2.
  for (const Case& c : {Case{4, true, 2.75}, Case{2, true, 4}}) {
    SCOPED_TRACE(c.stock);
    const SheetTemplate laid = ForStock(tape, c.stock);
    EXPECT_EQ(laid.turned, c.turned);
    EXPECT_DOUBLE_EQ(laid.paperHeight, c.length);
    EXPECT_DOUBLE_EQ(laid.paperWidth, 62 / 25.4);
  }
  // A sheet's cells stand as they are: the square stock's label upright on a square cell.
  EXPECT_FALSE(ForStock(*ReadSheetTemplate(kSound).sheet, 3).turned);
}

TEST(StockFits, HoldsAStocksLabelStandingOrTurnedWithinTheMakersRounding) {
  struct Case {
    int stock;
    double width;
    double height;
    // False when the label fits standing, true when it fits only turned, empty when neither way
    // does. A square that fits both ways gives false.
    std::optional<bool> turned;
  };
  // Stock 2's print is 4 inches long: 100 mm falls 1.6% short and passes, 90 mm falls 11% short
  // and does not.
  const Case cases[] = {
      {3, 2.75, 2.75, false},
      {3, 70 / 25.4, 67.7 / 25.4, false},  // 3% short: the millimetre sheet of the square stock
      {3, 2.125, 2.75, std::nullopt},
      {4, 2.125, 2.75, true},
      {4, 2.75, 2.125, false},
      {1, 29 / 25.4, 90 / 25.4, true},
      {2, 62 / 25.4, 100 / 25.4, true},  // 101.6 mm of print on 100 mm
      {2, 62 / 25.4, 90 / 25.4, std::nullopt},
      {5, 4, 6, std::nullopt},
      {7, 4, 6, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stock) + " on " + std::to_string(c.width) + " x " +
                 std::to_string(c.height));
    EXPECT_EQ(StockFits(c.stock, c.width, c.height), c.turned);
  }
}

TEST(MediaName, NamesTheStandardSheetsAndSaysTheSizeOfAnyOther) {
  // Letter and A4 give their standard names, and the sheet's own name is dropped.
  EXPECT_EQ(MediaName("avery-5196", 8.5, 11), "na_letter_8.5x11in");
  EXPECT_EQ(MediaName("", 210 / 25.4, 297 / 25.4), "iso_a4_210x297mm");
  EXPECT_EQ(MediaName("dymo-30258", 2.125, 2.75), "oe_dymo-30258_2.125x2.75in");
  // Each parenthesis turns into a dash of its own, hence the two dashes before main.
  EXPECT_EQ(MediaName("Online Labels OL225 (main)", 8.5, 14),
            "oe_online-labels-ol225--main-_8.5x14in");
  EXPECT_EQ(MediaName("", 4, 6), "oe_label_4x6in");
}

TEST(SheetKey, IsTheNameInLowerCaseWithDashesForBlanks) {
  EXPECT_EQ(SheetKey("Avery 5196"), "avery-5196");
  EXPECT_EQ(SheetKey("  Dymo   30258 "), "dymo-30258");
  EXPECT_EQ(SheetKey("avery-l7162"), "avery-l7162");
}

TEST(FindSheetTemplate, TheUsersFolderComesFirstThenTheShippedOne) {
  const std::string dir = testing::ScratchDirectory("sheet_template_find");
  const std::string user = dir + "/data/quillmark/sheets";
  std::filesystem::create_directories(user);
  // The name inside differs from the file's name, so the result tells which folder it came from.
  std::ofstream(user + "/avery-5196.sheet") << With("name", "name = my-5196");
  std::ofstream(user + "/broken.sheet") << With("pitch", "");

  const std::vector<std::string> folders =
      SheetFolders({"XDG_DATA_HOME=" + dir + "/data", "HOME=/nonexistent"});
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_EQ(folders[0], user);
  EXPECT_EQ(folders[1], std::string(QM_BINARY_DIR) + "/share/quillmark/sheets");
  EXPECT_EQ(SheetFolders({"HOME=/home/ann"})[0], "/home/ann/.local/share/quillmark/sheets");

  EXPECT_EQ(FindSheetTemplate("avery-5196", folders).sheet->name, "my-5196");
  // This one is absent from the user's folder, so the search goes on to the shipped one.
  EXPECT_EQ(FindSheetTemplate("avery-5161", folders).sheet->name, "avery-5161");
  const SheetReading broken = FindSheetTemplate("broken", folders);
  EXPECT_FALSE(broken.sheet);
  EXPECT_EQ(broken.problem, user + "/broken.sheet: no pitch");
  const SheetReading missing = FindSheetTemplate("avery-9999", folders);
  EXPECT_FALSE(missing.sheet);
  EXPECT_NE(missing.problem.find("no sheet template called 'avery-9999' in " + user),
            std::string::npos);
}

}  // namespace
}  // namespace quillmark
