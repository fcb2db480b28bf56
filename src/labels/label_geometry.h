#pragma once
#include <array>
#include <string>

#include "records/catalogue.h"
#include "records/settings.h"

namespace quillmark {

// One label stock: how many counted lines it holds, how its lines are framed and how many file
// entries share a line in each of the four label formats.
struct Stock {
  int linesPerLabel;                // a new label starts when this many lines are counted
  int separatorDashes;              // the dash line under every label header
  int headerMargin;                 // spaces in front of every header line
  int tagWidth;                     // the width the closing tagline is centred in
  std::array<int, 4> filesPerLine;  // formats 1-4; 0 marks the two-line Name/Comment form
  const char* editorName;           // as the configuration editor lists the stock
  const char* panelName;            // as the status panel shows it
};

// The stock of a label size 1-6. A size outside that range (only a hand-edited configuration
// file holds one) is read as stock 1, so that counting and printing never fail on it.
const Stock& StockOf(int labelSize);

// A label size 1-6 as it stands; any other value is read as 1.
int KnownSize(int labelSize);

// A label format 1-4 as it stands; any other value is read as format 1, as for the stocks.
int KnownFormat(int labelFormat);

// Entries that share one printed line, and the printed lines each such line takes (2 for the
// two-line Name/Comment form of the square stocks).
int EntriesPerLine(const Stock& stock, int labelFormat);
int LinesPerEntryLine(const Stock& stock, int labelFormat);

// How many files one label holds, as the Format menu shows it (display text only: stock 5 in
// format 1 shows 72, not the 78 its geometry gives), and that figure right-aligned in the two
// columns of sizes 1-4 or the three of sizes 5-6.
int FilesPerLabel(int labelSize, int labelFormat);
std::string FilesPerLabelText(int labelSize, int labelFormat);

// The status panel's name of a label format ("Name only").
const char* FormatPanelName(int labelFormat);

// The number of labels one copy of the label set takes: the selected files in lines of the
// stock and format, the non-empty disk comments and one more line, in labels of the stock.
int CountLabels(const Catalogue& catalogue, const Settings& settings);

}  // namespace quillmark
