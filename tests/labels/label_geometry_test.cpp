/*
 * Pins the arithmetic that fits a catalogue onto label stock, using tables of literal figures. A
 * stock sets the lines a label holds; stock and format together set how many entries share a line
 * or how many lines one entry takes. CountLabels combines these with the file count and the disk
 * comments.
 */
#include "labels/label_geometry.h"

#include <gtest/gtest.h>

namespace quillmark {
namespace {

// The count is the file lines plus the comment lines plus one, divided by the stock's lines and
// rounded up. Ten files of two lines each with two comments make 20 + 2 + 1 = 23 lines; stock 3
// holds 22, so a second label is needed.
TEST(CountLabels, CountsFileLinesCommentsAndOneMoreLine) {
  struct Case {
    const char* name;
    int count;
    int comments;
    int format;
    int size;
    int labels;
  };
  const Case cases[] = {
      {"nothing read: one line, one label", 0, 0, 1, 1, 1},
      {"17 files in twos: 9 lines + 1 on 8-line labels", 17, 0, 1, 1, 2},
      {"5 files in twos: 3 lines + 1", 5, 0, 1, 1, 1},
      {"14 files fill 7 lines, the extra line fits", 14, 0, 1, 1, 1},
      {"16 files fill 8 lines: the extra line needs a second label", 16, 0, 1, 1, 2},
      {"Name/Comment on stock 3 takes two lines a file", 10, 2, 4, 3, 2},
      {"11 Name/Comment files on stock 3: 22 lines + 1", 11, 0, 4, 3, 2},
      {"10 Name/Comment files on stock 4: 20 lines + 1", 10, 0, 4, 4, 2},
      {"format 3 on stock 3 holds three a line", 7, 0, 3, 3, 1},
      {"comments count one line each", 12, 5, 1, 1, 2},
      {"254 files in fours on the insert", 254, 5, 3, 6, 2},
      {"254 files one a line on stock 2", 254, 0, 4, 2, 20},
      {"a size from a hand-edited file counts as stock 1", 17, 0, 1, 9, 2},
      {"a format of 0 counts as format 1, never dividing by zero", 17, 0, 0, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Catalogue catalogue;
    catalogue.count = c.count;
    for (int k = 0; k < c.comments; ++k) catalogue.disk.diskComments[k] = "comment";
    Settings settings;
    settings.labelFormat = c.format;
    settings.labelSize = c.size;
    EXPECT_EQ(CountLabels(catalogue, settings), c.labels);
  }
}

TEST(CountLabels, OnlyNonEmptyCommentsCount) {
  Catalogue catalogue;
  catalogue.count = 14;  // 7 lines of stock 1: with the extra line the label is full
  // The comment sits between empty slots, so a count that stopped at the first empty one would
  // miss it.
  catalogue.disk.diskComments = {"", "", "x", "", ""};
  Settings settings;
  settings.labelFormat = 1;
  settings.labelSize = 1;
  EXPECT_EQ(CountLabels(catalogue, settings), 2);
  catalogue.disk.diskComments[2].clear();
  EXPECT_EQ(CountLabels(catalogue, settings), 1);
}

TEST(FilesPerLabel, FormatMenuFigures) {
  // Rows are sizes 1 to 6, columns formats 1 to 4, and the leading blanks belong to the text. Size
  // 3 in format 4 gives 11: 22 lines at two lines a file.
  const char* expected[6][4] = {
      {"16", "24", "32", " 8"}, {"26", "39", "52", "13"},     {"22", "44", "66", "11"},
      {"20", "40", "60", "10"}, {" 72", "117", "156", " 39"}, {"110", "165", "220", " 55"},
  };
  for (int size = 1; size <= 6; ++size) {
    for (int format = 1; format <= 4; ++format) {
      SCOPED_TRACE(testing::Message() << "size " << size << " format " << format);
      EXPECT_EQ(FilesPerLabelText(size, format), expected[size - 1][format - 1]);
    }
  }
}

TEST(StockOf, GeometryOfTheSixStocks) {
  struct Case {
    int size;
    int linesPerLabel;
    // Indexed by format - 1, as is lines below: on stock 3, format 4 spreads one entry over two
    // lines.
    int entries[4];
    int lines[4];
    const char* panelName;
  };
  const Case cases[] = {
      {1, 8, {2, 3, 4, 1}, {1, 1, 1, 1}, "3 1/2 x 15/16"},
      {2, 13, {2, 3, 4, 1}, {1, 1, 1, 1}, "4 x 1 7/16"},
      {3, 22, {1, 2, 3, 1}, {1, 1, 1, 2}, "2 3/4 x 2 3/4"},
      {4, 20, {1, 2, 3, 1}, {1, 1, 1, 2}, "2 3/4 x 2"},
      {5, 39, {2, 3, 4, 1}, {1, 1, 1, 1}, "3.5\" Disk Sleeve"},
      {6, 55, {2, 3, 4, 1}, {1, 1, 1, 1}, "5.25\" Disk Insert"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const Stock& stock = StockOf(c.size);
    EXPECT_EQ(stock.linesPerLabel, c.linesPerLabel);
    EXPECT_STREQ(stock.panelName, c.panelName);
    for (int format = 1; format <= 4; ++format) {
      EXPECT_EQ(EntriesPerLine(stock, format), c.entries[format - 1]);
      EXPECT_EQ(LinesPerEntryLine(stock, format), c.lines[format - 1]);
    }
  }
  // The editor's name for stock 4 has the sides the other way round from the panel's 2 3/4 x 2.
  EXPECT_STREQ(StockOf(4).editorName, "2 x 2 3/4");
  EXPECT_STREQ(FormatPanelName(3), "Name only");
}

}  // namespace
}  // namespace quillmark
