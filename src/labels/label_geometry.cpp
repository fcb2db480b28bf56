/*
 * Looks up the measures of a label stock and works out from them how many labels a copy takes.
 * Sizes and formats pass through KnownSize and KnownFormat before they index a table, so no
 * setting reads outside one. CountLabels turns files into lines and lines into labels with the
 * same per-line helpers that RenderFileLines prints by.
 */
#include "labels/label_geometry.h"

#include <algorithm>

namespace quillmark {
namespace {

// Row order is the label size less one, as in the layout tables of the headers and the renderer,
// so the three must stay in step.
constexpr Stock kStocks[] = {
    {8, 59, 0, 58, {2, 3, 4, 1}, "3 1/2 x 15/16", "3 1/2 x 15/16"},
    {13, 66, 0, 66, {2, 3, 4, 1}, "4 x 1 7/16", "4 x 1 7/16"},
    {22, 46, 0, 46, {1, 2, 3, 0}, "2 3/4 x 2 3/4", "2 3/4 x 2 3/4"},
    {20, 46, 0, 46, {1, 2, 3, 0}, "2 x 2 3/4", "2 3/4 x 2"},
    {39, 59, 40, 100, {2, 3, 4, 1}, "3.5 Disk Sleeve", "3.5\" Disk Sleeve"},
    {55, 66, 11, 75, {2, 3, 4, 1}, "5.25 Disk Insert", "5.25\" Disk Insert"},
};

constexpr int kFilesPerLabel[6][4] = {
    {16, 24, 32, 8},  {26, 39, 52, 13},   {22, 44, 66, 11},
    {20, 40, 60, 10}, {72, 117, 156, 39}, {110, 165, 220, 55},
};

constexpr const char* kFormatPanelNames[] = {"Name/Size/Date", "Name/Size", "Name only",
                                             "Name/Comment"};

// Whole lines for a number of items, rounded up.
int LinesFor(int items, int perLine) {
  // 17 items at 2 per line give 18 / 2 = 9; no items give 0. perLine must be above 0.
  return (items + perLine - 1) / perLine;
}

}  // namespace

int KnownSize(int labelSize) {
  return labelSize >= 1 && labelSize <= 6 ? labelSize : 1;
}

const Stock& StockOf(int labelSize) {
  return kStocks[KnownSize(labelSize) - 1];
}

int KnownFormat(int labelFormat) {
  return labelFormat >= 1 && labelFormat <= 4 ? labelFormat : 1;
}

int EntriesPerLine(const Stock& stock, int labelFormat) {
  // Lifts the 0 mark to 1, which keeps LinesFor from dividing by zero and the loop of
  // RenderFileLines moving.
  return std::max(stock.filesPerLine[KnownFormat(labelFormat) - 1], 1);
}

int LinesPerEntryLine(const Stock& stock, int labelFormat) {
  return stock.filesPerLine[KnownFormat(labelFormat) - 1] == 0 ? 2 : 1;
}

int FilesPerLabel(int labelSize, int labelFormat) {
  return kFilesPerLabel[KnownSize(labelSize) - 1][KnownFormat(labelFormat) - 1];
}

std::string FilesPerLabelText(int labelSize, int labelFormat) {
  const std::string digits = std::to_string(FilesPerLabel(labelSize, labelFormat));
  const std::size_t width = KnownSize(labelSize) >= 5 ? 3 : 2;
  // The min keeps the unsigned subtraction from wrapping if a figure outgrows its columns.
  return std::string(width - std::min(width, digits.size()), ' ') + digits;
}

const char* FormatPanelName(int labelFormat) {
  return kFormatPanelNames[KnownFormat(labelFormat) - 1];
}

int CountLabels(const Catalogue& catalogue, const Settings& settings) {
  const Stock& stock = StockOf(settings.labelSize);
  const int commentLines = static_cast<int>(
      std::count_if(catalogue.disk.diskComments.begin(), catalogue.disk.diskComments.end(),
                    [](const std::string& comment) { return !comment.empty(); }));
  const int fileLines = LinesFor(catalogue.count, EntriesPerLine(stock, settings.labelFormat)) *
                        LinesPerEntryLine(stock, settings.labelFormat);
  // The extra line matches CheckLabelBreak, which opens another label as soon as one is full: 16
  // files in format 1 on stock 1 fill 8 lines, and (8 + 1) over 8 gives 2 labels.
  return LinesFor(fileLines + commentLines + 1, stock.linesPerLabel);
}

}  // namespace quillmark
