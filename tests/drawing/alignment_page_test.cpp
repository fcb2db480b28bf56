#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "drawing/drawing_test_tools.h"
#include "support/golden.h"

namespace quillmark {
namespace {

constexpr double kPointsPerInch = 72;

// The words of the alignment page quillmark-render draws for Avery 5196 (3 x 3 cells of
// 2 3/4 inch from 1/8 inch left and 1/2 inch down, rows 3 inches apart) with `settings`.
std::vector<testing::WordBox> AlignmentWords(const std::string& name, const std::string& settings) {
  // A directory of its own per page: ctest runs the tests of this file side by side.
  const std::string pdf = testing::ScratchDirectory("alignment_page_" + name) + "/page.pdf";
  const std::string command =
      "'" + testing::RenderTool() + "' --sheet avery-5196 --alignment -o '" + pdf + "' " + settings;
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  EXPECT_NE(testing::CommandOutput("pdfinfo '" + pdf + "'").find("612 x 792 pts"),
            std::string::npos);
  return testing::WordBoxes(pdf);
}

TEST(AlignmentPage, NumbersEveryCellInsideItsOutlineMovedByOffsetAndScale) {
  struct Case {
    const char* settings;
    double right;  // inches every cell is moved
    double down;
    double scale;
  };
  const Case cases[] = {
      {"", 0, 0, 1},
      {"--offset 0.1,2mm", 0.1, 2 / 25.4, 1},
      {"--scale 1.05", 0, 0, 1.05},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    const std::vector<testing::WordBox> words =
        AlignmentWords(std::to_string(&c - cases), c.settings);
    ASSERT_EQ(words.size(), 9u);
    for (int cell = 0; cell < 9; ++cell) {
      const testing::WordBox& word = words[static_cast<std::size_t>(cell)];
      EXPECT_EQ(word.text, std::to_string(cell + 1));
      // The number stands inside the top left corner of its cell.
      const double left = (0.125 + c.right + (cell % 3) * 2.75) * c.scale;
      const double top = (0.5 + c.down + (cell / 3) * 3.0) * c.scale;
      EXPECT_GT(word.xMin / kPointsPerInch, left);
      EXPECT_LT(word.xMax / kPointsPerInch, left + 0.5);
      EXPECT_GT(word.yMin / kPointsPerInch, top);
      EXPECT_LT(word.yMax / kPointsPerInch, top + 0.5);
    }
  }
}

TEST(AlignmentPage, WantsASheetAndNoInputAndCellSettingsWantASheet) {
  const std::string tool = "'" + testing::RenderTool() + "'";
  const std::string scratch = testing::ScratchDirectory("alignment_page_refused");
  const std::string out = scratch + "/refused.pdf";
  EXPECT_NE(std::system((tool + " --alignment -o " + out + " 2>/dev/null").c_str()), 0);
  EXPECT_NE(
      std::system(
          (tool + " in.prn --sheet avery-5196 --alignment -o " + out + " 2>/dev/null").c_str()),
      0);
  EXPECT_NE(
      std::system(
          (tool + " --sheet avery-5196 --alignment --scale 2 -o " + out + " 2>/dev/null").c_str()),
      0);  // Cells to skip, move or scale with no sheet to hold them.
  const std::string stream = scratch + "/one.prn";
  std::ofstream(stream) << "ONE\r\n";
  EXPECT_EQ(std::system((tool + " '" + stream + "' -o " + out).c_str()), 0);
  EXPECT_NE(std::system((tool + " '" + stream + "' --start 1 -o " + out + " 2>/dev/null").c_str()),
            0);
}

}  // namespace
}  // namespace quillmark
