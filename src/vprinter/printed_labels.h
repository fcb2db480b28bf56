#pragma once
#include <vector>

#include "vprinter/escp_interpreter.h"

namespace quillmark {

// One label of a printed job: the print lines from `firstLine` up to `endLine`, standing from
// `top` down to `bottom` on the continuous paper the interpreter prints on.
struct PrintedLabel {
  int firstLine = 0;
  int endLine = 0;  // the first print line after the label
  int top = 0;
  int bottom = 0;
  bool startsForm = false;  // a form feed put it at the top of a fresh form
  bool whole = false;       // all its lines printed: `bottom` is where the next label starts
};

// The print lines one label of `stock` 1-6 takes, the blank lines to the next label included:
// 12, 18, 36, 24, 44 and 68. 0 for any other stock.
int LinesPerLabel(int stock);

// Where labels of `stock` repeat when the stream spaces their lines 1/12 inch, in 1/1080 inch.
int StockPitch(int stock);

// The labels of a job printed on `stock`: every LinesPerLabel print lines from the start of
// the stream and from each form feed, whatever the line spacing. Empty for an unknown stock.
std::vector<PrintedLabel> LabelsOf(const PrintedJob& job, int stock);

// The stock (0 for unknown) of the print lines from `firstLine` on, up to the next span's.
struct StockSpan {
  int firstLine = 0;
  int stock = 0;
};

// The labels of a job whose lines are printed on the stocks of `spans` (in order, the first
// from line 0): every LinesPerLabel of its stock from the start of each span and of each form
// feed. Each line of a span of unknown stock is a label of its own, so that a sheet's foot
// still falls between two lines there.
std::vector<PrintedLabel> LabelsOf(const PrintedJob& job, const std::vector<StockSpan>& spans);

// The label that `run` stands in: the last of `labels` that starts on or above its line.
const PrintedLabel& LabelOf(const std::vector<PrintedLabel>& labels, const TextRun& run);

}  // namespace quillmark
