/*
 * Checks how gLabels template and paper files turn into sheet templates measured in inches. The
 * first tests build small XML texts with File and Template, read them against the papers of
 * kPapers, and compare both halves of the result: the sheets kept and the problems reported. The
 * InstalledGlabels tests read the real template folder through GlabelsTemplatesIn instead, and are
 * skipped where its paper list is absent.
 */
#include "vprinter/glabels_templates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace quillmark {
namespace {

// Inches in a millimetre: 70 * kMm is about 2.756.
constexpr double kMm = 1 / 25.4;
// Sizes are in inches. A template's size attribute is looked up among these ids, which makes A99
// below an unknown paper.
const std::vector<GlabelsPaper> kPapers = {{"A4", 210 * kMm, 297 * kMm}, {"US-Letter", 8.5, 11}};

// A template file holding `templates`.
std::string File(const std::string& templates) {
  return "<?xml version=\"1.0\"?>\n<Glabels-templates>\n" + templates + "</Glabels-templates>\n";
}

// A template of one rectangular label of `width` x `height` with its layout.
std::string Template(const std::string& part, const std::string& paper, const std::string& width,
                     const std::string& height, const std::string& layout) {
  // The arguments go between the quotes unescaped. The first test uses this: a paper that holds a
  // quote ends the size attribute early and adds width and height attributes to the Template
  // element.
  return "<Template brand=\"Test\" part=\"" + part + "\" size=\"" + paper +
         "\" _description=\"Diskette labels\">\n  <Label-rectangle id=\"0\" width=\"" + width +
         "\" height=\"" + height + "\" round=\"2mm\">\n    <Layout " + layout +
         "/>\n  </Label-rectangle>\n</Template>\n";
}

// The pointer goes into the given vector, so the vector must outlive it and stay unchanged. Null
// when no sheet has the name.
const SheetTemplate* Named(const std::vector<SheetTemplate>& sheets, const std::string& name) {
  const auto found = std::ranges::find(sheets, name, &SheetTemplate::name);
  return found == sheets.end() ? nullptr : &*found;
}

TEST(ReadGlabelsTemplates, ReadsBrandPartPaperLabelAndLayoutInEveryUnit) {
  // A bare number is in points: the height 198 is 198 / 72 = 2.75 inches. Of the three templates,
  // the second has no label of its own and takes the first one's through equiv.
  const GlabelsReading reading =
      ReadGlabelsTemplates(File(Template("5196", "US-Letter", "2.75in", "198",
                                         "nx=\"3\" ny=\"3\" x0=\"9pt\" "
                                         "y0=\"1.27cm\" dx=\"2.75in\" dy=\"18pc\"") +
                                "<Template brand=\"Test\" part=\"5096\" equiv=\"5196\"/>\n" +
                                Template("roll", "Other\" width=\"54mm\" height=\"70mm", "54mm",
                                         "70mm", "nx=\"1\" ny=\"1\" x0=\"0\" y0=\"0\"")),
                           kPapers, "test-templates.xml");
  EXPECT_EQ(reading.problems, std::vector<std::string>{});
  ASSERT_EQ(reading.sheets.size(), 3u);
  const SheetTemplate& s = reading.sheets[0];
  EXPECT_EQ(s.name, "test-5196");
  EXPECT_EQ(s.paperName, "US-Letter");
  EXPECT_DOUBLE_EQ(s.paperWidth, 8.5);
  EXPECT_DOUBLE_EQ(s.labelWidth, 2.75);
  EXPECT_DOUBLE_EQ(s.labelHeight, 198.0 / 72);
  EXPECT_DOUBLE_EQ(s.cornerRadius, 2 * kMm);
  EXPECT_EQ(s.CellsPerSheet(), 9);
  EXPECT_DOUBLE_EQ(s.left, 9.0 / 72);
  EXPECT_DOUBLE_EQ(s.top, 0.5);
  // A pica is 12 points, so 18pc is 216 / 72 = 3 inches.
  EXPECT_DOUBLE_EQ(s.pitchDown, 3);
  // A 2.75 inch square holds the square stock 3 and also stock 4, which is 2.75 x 2.
  EXPECT_EQ(s.stocks, (std::vector<int>{3, 4}));
  EXPECT_EQ(s.source, "test-templates.xml");
  EXPECT_EQ(s.description, "Diskette labels");
  // An equivalent part has the geometry of the one it names.
  EXPECT_EQ(reading.sheets[1].name, "test-5096");
  EXPECT_EQ(reading.sheets[1].CellsPerSheet(), 9);
  // A paper of its own size: one label, turned to hold a stock 4 label.
  EXPECT_EQ(reading.sheets[2].name, "test-roll");
  EXPECT_NEAR(reading.sheets[2].paperWidth, 54 * kMm, 1e-9);
  // 54 mm is 2.13 inches: too narrow for the 2.75 inch square of stock 3, wide enough for the 2
  // inch side of stock 4.
  EXPECT_EQ(reading.sheets[2].stocks, std::vector<int>{4});
  EXPECT_TRUE(ForStock(reading.sheets[2], 4).turned);
}

TEST(ReadGlabelsTemplates, LeavesOutABadTemplateSayingWhyAndKeepsTheRest) {
  const std::string good =
      Template("good", "A4", "70mm", "70mm",
               "nx=\"3\" ny=\"4\" x0=\"0\" y0=\"8.5mm\" dx=\"70mm\" dy=\"70mm\"");
  const std::string layout = "nx=\"1\" ny=\"1\" x0=\"0\" y0=\"0\"";
  struct Case {
    std::string templates;
    const char* problem;  // empty: left out without a word
  };
  // Problems begin with the brand and part, so the template without a brand gives a message that
  // starts with a blank. In the 1e308in case the width of 70 is valid, as points, which leaves the
  // height to be refused. With nx of 4 and dx of 70 mm the fourth cell would begin at 210 mm, the
  // very edge of A4.
  const Case cases[] = {
      {Template("x", "A4", "abc", "70mm", layout), "Test x: bad width 'abc'"},
      {Template("x", "A4", "-70mm", "70mm", layout), "Test x: bad width '-70mm'"},
      {Template("x", "A4", "70", "1e308in", layout), "Test x: bad height '1e308in'"},
      {Template("x", "A4", "70mm", "0mm", layout), "Test x: bad height '0mm'"},
      {Template("x", "A4", "70mm", "70mm", "nx=\"0\" ny=\"1\" x0=\"0\" y0=\"0\""),
       "Test x: bad nx '0'"},
      {Template("x", "A4", "70mm", "70mm", "nx=\"2.5\" ny=\"1\" x0=\"0\" y0=\"0\""),
       "Test x: bad nx '2.5'"},
      {Template("x", "A4", "70mm", "70mm", "nx=\"4\" ny=\"1\" x0=\"0\" y0=\"0\" dx=\"70mm\""),
       "Test x: cell 4 is off the page"},
      {Template("x", "A99", "70mm", "70mm", layout), "Test x: unknown paper 'A99'"},
      {Template("x", "A4", "70mm", "70mm", "ny=\"1\" x0=\"0\" y0=\"0\""), "Test x: no nx"},
      {"<Template brand=\"Test\" part=\"x\" size=\"A4\"><Label-rectangle width=\"70mm\" "
       "height=\"70mm\"/></Template>",
       "Test x: no layout"},
      {"<Template brand=\"Test\" part=\"x\" size=\"A4\"/>", "Test x: no label"},
      {"<Template part=\"x\" size=\"A4\"/>", " x: no brand or part"},
      {"<Template brand=\"Test\" part=\"cd\" size=\"A4\"><Label-cd radius=\"58mm\" hole=\"20mm\">"
       "<Layout nx=\"1\" ny=\"2\" x0=\"46mm\" y0=\"21mm\" dx=\"0\" dy=\"137mm\"/></Label-cd>"
       "</Template>",
       ""},
      {Template("tiny", "A4", "20mm", "10mm", layout), ""},  // holds no stock's label
      {"<Template brand=\"Test\" part=\"y\" equiv=\"nothing\"/>", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.templates);
    // The good template stands before each bad one in the same file, so every case also shows that
    // one refusal does not cost the rest.
    const GlabelsReading reading = ReadGlabelsTemplates(File(good + c.templates), kPapers, "f");
    ASSERT_EQ(reading.sheets.size(), 1u);
    EXPECT_EQ(reading.sheets[0].name, "test-good");
    if (*c.problem == '\0') {
      EXPECT_EQ(reading.problems, std::vector<std::string>{});
    } else {
      EXPECT_EQ(reading.problems, std::vector<std::string>{c.problem});
    }
  }
  for (const char* broken : {"", "not xml", "<Other/>", "<Glabels-templates>"}) {
    SCOPED_TRACE(broken);
    const GlabelsReading reading = ReadGlabelsTemplates(broken, kPapers, "f");
    EXPECT_TRUE(reading.sheets.empty());
    EXPECT_EQ(reading.problems, std::vector<std::string>{"not a gLabels template file"});
  }
}

TEST(ReadGlabelsPapers, ReadsEachPaperSizeAndSkipsABadOne) {
  // The bad entry stands between two sound ones, so reading must go on past it. The result is just
  // the papers, with no word about the one skipped.
  const std::vector<GlabelsPaper> papers = ReadGlabelsPapers(
      "<Glabels-paper-sizes><Paper-size id=\"A5\" width=\"148mm\" height=\"210mm\"/>"
      "<Paper-size id=\"Bad\" width=\"wide\" height=\"1in\"/>"
      "<Paper-size id=\"US-Legal\" width=\"8.5in\" height=\"14in\"/></Glabels-paper-sizes>");
  ASSERT_EQ(papers.size(), 2u);
  EXPECT_EQ(papers[0].id, "A5");
  EXPECT_NEAR(papers[0].height, 210 * kMm, 1e-9);
  EXPECT_EQ(papers[1].id, "US-Legal");
  EXPECT_DOUBLE_EQ(papers[1].height, 14);
}

// Debian's glabels-data, as installed on this machine.
class InstalledGlabels : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so the tests need no check of their own.
    if (!std::filesystem::exists(std::string(kGlabelsFolder) + "/paper-sizes.xml"))
      GTEST_SKIP() << "gLabels' templates are not installed (Debian package glabels-data)";
  }
};

TEST_F(InstalledGlabels, EveryTemplateReads) {
  const GlabelsReading reading = GlabelsTemplatesIn(kGlabelsFolder);
  // Every value reads; the only templates left out are the few whose last cells lie more than
  // a millimetre past their paper's edge, where no label is printed.
  EXPECT_LT(reading.problems.size(), 12u);
  for (const std::string& problem : reading.problems) {
    EXPECT_TRUE(problem.ends_with("is off the page")) << problem;
  }
  // Those whose labels hold a stock's: several hundred of some 1,750.
  EXPECT_GT(reading.sheets.size(), 300u);
  for (const SheetTemplate& sheet : reading.sheets) {
    SCOPED_TRACE(sheet.name);
    // The second argument is one millimetre in inches, the overhang allowed at the paper's edge.
    EXPECT_EQ(SheetGeometryProblem(sheet, 1 / 25.4), "");
    EXPECT_FALSE(sheet.stocks.empty());
    // SheetKey must leave the name as it is: the reader already gives names in the lower-case,
    // dashed form.
    EXPECT_EQ(sheet.name, SheetKey(sheet.name));
  }
}

TEST_F(InstalledGlabels, TheDisketteLabelsHaveTheirMakersSizes) {
  struct Case {
    const char* name;
    double width;  // inches, as the maker publishes the label
    double height;
    int cells;
  };
  const Case cases[] = {
      {"avery-5196", 2.75, 2.75, 9},
      {"avery-6490", 2 + 11.0 / 16, 2, 15},
      {"avery-7664", 70 * kMm, 71.9 * kMm, 8},
      {"avery-8666", 70 * kMm, 52 * kMm, 10},
      {"dymo-30258", 2.125, 2.75, 1},
      {"hama-50465", 70 * kMm, 50.8 * kMm, 15},
      {"herma-8803", 70 * kMm, 50.8 * kMm, 10},
      {"igepa-ea-700x677", 70 * kMm, 67.7 * kMm, 12},
      {"meritline-177-009-001", 2.75, 2.75, 9},
      {"online-labels-ol775", 2.675, 2, 15},
      {"online-labels-ol225-(main)", 2.75, 2.75, 9},
      {"pearl-vm-5221", 70 * kMm, 70 * kMm, 12},
      {"sheetlabels-sl121", 2.75, 2.75, 9},
      {"worldlabel-wl-225", 2.75, 2.75, 9},
  };
  // Held in a local because Named returns a pointer into it.
  const std::vector<SheetTemplate> sheets = GlabelsTemplatesIn(kGlabelsFolder).sheets;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SheetTemplate* sheet = Named(sheets, c.name);
    ASSERT_NE(sheet, nullptr);
    constexpr double kHalfMm = 0.5 * kMm;  // the makers round to the millimetre
    EXPECT_NEAR(sheet->labelWidth, c.width, kHalfMm);
    EXPECT_NEAR(sheet->labelHeight, c.height, kHalfMm);
    EXPECT_EQ(sheet->CellsPerSheet(), c.cells);
    // Widths a little under 2.75 still count: 2.675 is 2.7% short. The 2.125 x 2.75 label takes it
    // turned.
    EXPECT_TRUE(sheet->Takes(4));  // every diskette label holds the 2 3/4 x 2 inch one
  }
}

}  // namespace
}  // namespace quillmark
