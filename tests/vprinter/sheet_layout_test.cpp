#include "vprinter/sheet_layout.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "vprinter/printed_labels.h"

namespace quillmark {
namespace {

SheetTemplate Shipped(const std::string& name) {
  std::ifstream file(std::string(QM_SOURCE_DIR) + "/sheets/" + name + ".sheet");
  std::ostringstream text;
  text << file.rdbuf();
  return *ReadSheetTemplate(text.str()).sheet;
}

// Labels of stock 1 (12 print lines each) at ESC 3 `spacing` on 9 pins, label n printing
// `lines[n]` on its first line.
std::string Stream(int spacing, const std::vector<std::string>& lines) {
  std::string stream =
      "\x1b"
      "3" +
      std::string(1, static_cast<char>(spacing));
  for (const std::string& line : lines) stream += line + std::string(LinesPerLabel(1), '\n');
  return stream;
}

SheetLayout Lay(const std::string& stream, const SheetTemplate& sheet) {
  RenderOptions options;
  return LayOutSheets(InterpretEscp(stream, PrinterFor(options)), sheet, options);
}

TEST(LayOutSheets, ALabelLargerThanItsCellIsReportedAndCutAtTheCell) {
  const SheetTemplate sheet = Shipped("avery-5161");
  // 80 columns at 10 cpi: 8 inches on a 4-inch label; blanks past the cell leave no ink.
  const SheetLayout layout =
      Lay(Stream(18, {"SMALL" + std::string(70, ' '), std::string(80, 'W'), "NEXT"}), sheet);
  ASSERT_EQ(layout.reports,
            std::vector<std::string>{"label 2 is 4.00 inch too wide for a cell of avery-5161"});
  ASSERT_EQ(layout.pages.size(), 1u);
  const int cellLeft = static_cast<int>(sheet.left * kUnitsPerInch + 0.5);
  const int cellRight =
      static_cast<int>((sheet.left + sheet.pitchAcross + sheet.labelWidth) * kUnitsPerInch);
  const std::vector<TextRun>& runs = layout.pages[0].runs;
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[1].text, std::string(40, 'W'));  // as much as the cell holds
  EXPECT_LE(runs[1].x + 40 * runs[1].cellWidth, cellRight);
  EXPECT_EQ(runs[2].text, "NEXT");
  EXPECT_EQ(runs[2].x, cellLeft);  // the next label, first cell of the second row
  EXPECT_EQ(runs[2].top, runs[0].top + kUnitsPerInch);
}

TEST(LayOutSheets, AStreamSpacedOtherThanTheStocksPitchIsReported) {
  const SheetTemplate sheet = Shipped("avery-5161");
  struct Case {
    int spacing;  // ESC 3 n, n/216 inch
    std::vector<std::string> reports;
  };
  const std::string pitch = " inch apart in the stream, but avery-5161 takes stock 1 labels ";
  const std::string tall = " inch too tall for a cell of avery-5161";
  const Case cases[] = {
      {18, {}},
      {24,
       {"labels are 1.33" + pitch + "1.00 inch apart", "label 1 is 0.12" + tall,
        "label 2 is 0.12" + tall}},
      {30,
       {"labels are 1.67" + pitch + "1.00 inch apart", "label 1 is 0.38" + tall,
        "label 2 is 0.38" + tall}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spacing);
    // Every label prints on its first line and its tenth, as stock 1's last text line.
    std::string stream =
        "\x1b"
        "3" +
        std::string(1, static_cast<char>(c.spacing));
    for (int label = 0; label < 2; ++label)
      stream += "TOP\r\n" + std::string(8, '\n') + "END\r\n\n\n";
    EXPECT_EQ(Lay(stream, sheet).reports, c.reports);
  }
}

}  // namespace
}  // namespace quillmark
