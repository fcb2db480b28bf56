#include "vprinter/page_layout.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "vprinter/printed_labels.h"

namespace quillmark {
namespace {

// `count` labels of `stock` at 1/12 inch (ESC 3 18 on 9 pins), every print line of label n
// holding "Ln" (or `name` and n); a form feed after the label `formFeedAfter` when it is not 0.
std::string LabelStream(int stock, int count, int formFeedAfter = 0,
                        const std::string& name = "L") {
  std::string stream =
      "\x1b"
      "3\x12";
  for (int label = 1; label <= count; ++label) {
    for (int line = 0; line < LinesPerLabel(stock); ++line) {
      stream += name + std::to_string(label) + "\r\n";
    }
    if (label == formFeedAfter) stream += "\f";
  }
  return stream;
}

// The sheets each label's lines landed on.
std::map<std::string, std::set<std::size_t>> SheetsOfLabels(const std::vector<Page>& pages) {
  std::map<std::string, std::set<std::size_t>> sheets;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    for (const TextRun& run : pages[i].runs) sheets[run.text].insert(i);
  }
  return sheets;
}

std::vector<Page> Lay(const std::string& stream, Paper paper, int stock) {
  RenderOptions options;
  options.paper = paper;
  options.stock = stock;
  return LayOutPages(InterpretEscp(stream, PrinterFor(options)), options);
}

TEST(LayOutPages, OnSheetsALabelThatDoesNotFitTheRestOfASheetStartsTheNext) {
  struct Case {
    const char* name;
    Paper paper;
    int stock;
    int labels;
    std::size_t sheets;
  };
  // The printable height of a sheet: 10 1/2 inch on Letter, 11.19 inch on A4.
  const Case cases[] = {
      {"stock 1 on letter: ten 1-inch labels a sheet", Paper::Letter, 1, 25, 3},
      {"stock 5 on letter: two sleeves a sheet", Paper::Letter, 5, 5, 3},
      {"stock 3 on A4: three 3-inch labels a sheet", Paper::A4, 3, 7, 3},
      {"stock 6 on A4: one insert a sheet", Paper::A4, 6, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Page> pages = Lay(LabelStream(c.stock, c.labels), c.paper, c.stock);
    EXPECT_EQ(pages.size(), c.sheets);
    const auto sheets = SheetsOfLabels(pages);
    EXPECT_EQ(sheets.size(), static_cast<std::size_t>(c.labels));
    for (const auto& [label, on] : sheets) EXPECT_EQ(on.size(), 1u) << label << " is split";
    for (const Page& page : pages) {
      for (const TextRun& run : page.runs) EXPECT_LE(run.top, page.height - 270) << run.text;
    }
  }
}

TEST(LayOutPages, AFormFeedStillStartsASheetAndContinuousPaperIsOneSheet) {
  const std::vector<Page> fed = Lay(LabelStream(1, 3, 1), Paper::Letter, 1);
  ASSERT_EQ(fed.size(), 2u);
  EXPECT_EQ(SheetsOfLabels(fed).at("L2"), std::set<std::size_t>{1});
  const std::vector<Page> roll = Lay(LabelStream(1, 25), Paper::Continuous, 1);
  ASSERT_EQ(roll.size(), 1u);
  EXPECT_EQ(roll[0].runs.size(), 25u * 12);
}

TEST(LayOutPages, EachJobOfAPortKeepsTheLabelsOfItsOwnStockWhole) {
  // Four 3-inch labels of stock 3, then from a fresh sheet eleven 1-inch labels of stock 1,
  // then a job of unknown stock, as a port puts its jobs one after the other.
  const std::string first = LabelStream(3, 4);
  const std::string second = "\f" + LabelStream(1, 11, 0, "M");
  const std::string third = "\fEND\r\n";
  const std::string stream = first + second + third;
  for (const Paper paper : {Paper::Letter, Paper::Continuous}) {
    SCOPED_TRACE(std::string(PaperName(paper)));
    RenderOptions options;
    options.paper = paper;
    options.jobs = {{3, first.size()}, {1, second.size()}, {0, third.size()}};
    const std::vector<Page> pages =
        LayOutPages(InterpretEscp(stream, PrinterFor(options)), options, JobSpans(stream, options));
    const auto sheets = SheetsOfLabels(pages);
    ASSERT_EQ(sheets.size(), 16u);
    for (const auto& [label, on] : sheets) EXPECT_EQ(on.size(), 1u) << label << " is split";
    if (paper == Paper::Continuous) {
      EXPECT_EQ(pages.size(), 1u);  // the roll is not cut
      continue;
    }
    // Three stock 3 labels a sheet, ten of stock 1, and the last job on a sheet of its own.
    ASSERT_EQ(pages.size(), 5u);
    EXPECT_EQ(sheets.at("L4"), std::set<std::size_t>{1});
    EXPECT_EQ(sheets.at("M1"), std::set<std::size_t>{2});
    EXPECT_EQ(sheets.at("M11"), std::set<std::size_t>{3});
    EXPECT_EQ(sheets.at("END"), std::set<std::size_t>{4});
  }
}

}  // namespace
}  // namespace quillmark
