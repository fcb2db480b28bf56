#pragma once
#include <string_view>
#include <vector>

#include "platform/printer/render_options.h"
#include "vprinter/escp_interpreter.h"
#include "vprinter/printed_labels.h"

namespace quillmark {

// The outline of one cell of a label sheet, with its number (1 for the first cell).
struct CellOutline {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int radius = 0;
  int number = 0;
};

// Runs printed across a label that stands a quarter turn clockwise on its sheet: drawn as if
// on a page whose top left corner lies at the label's top right corner (x + width, y).
struct TurnedLabel {
  int x = 0;
  int y = 0;
  int width = 0;  // on the sheet: the height of the label as it is printed
  std::vector<TextRun> runs;
};

// A straight line on a sheet, as a ruler or a cross of an alignment page draws it.
struct Stroke {
  int x1 = 0;
  int y1 = 0;
  int x2 = 0;
  int y2 = 0;
};

// One sheet with the runs printed on it, in 1/1080 inch from the sheet's top left corner.
struct Page {
  int width = 0;
  int height = 0;
  std::vector<TextRun> runs;
  std::vector<CellOutline> outlines;  // drawn under the runs
  double scale = 1;     // everything on the sheet drawn larger by this, from its top left
  double rotation = 0;  // and turned this many degrees clockwise about the sheet's centre
  std::vector<TurnedLabel> turned = {};
  std::vector<Stroke> strokes = {};  // drawn under the runs, scaled and turned as they are
};

// The printer as the paper makes it: on sheets a form is the printable height of one sheet,
// so that FF starts the next sheet; on continuous paper the 11-inch form of a fanfold stack.
EscpPrinter PrinterFor(const RenderOptions& options);

// Cuts a printed job into sheets of the chosen paper (one tall sheet for continuous paper),
// placing the print line behind the left margin and the first form below the top margin.
// On sheets each label of a known stock stays whole on one: the stock of options.stock, or
// else the stocks of `jobSpans` (the jobs of a port's stream, JobSpans).
std::vector<Page> LayOutPages(const PrintedJob& job, const RenderOptions& options,
                              const std::vector<StockSpan>& jobSpans = {});

// The print line that each job of options.jobs starts on in `stream`, with its stock.
std::vector<StockSpan> JobSpans(std::string_view stream, const RenderOptions& options);

}  // namespace quillmark
