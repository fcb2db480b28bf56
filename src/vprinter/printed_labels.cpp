#include "vprinter/printed_labels.h"

#include <algorithm>
#include <iterator>

namespace quillmark {
namespace {

// Print lines per label, stock 1 to 6: the stock's pitch in lines of 1/12 inch, the spacing
// that prints every stock true to size.
constexpr int kLinesPerLabel[] = {12, 18, 36, 24, 44, 68};

// The lowest foot of a character standing on a line from `first` up to `end`, or `floor`.
int FootOf(const PrintedJob& job, int first, int end, int floor) {
  for (const TextRun& run : job.runs) {
    if (run.line >= first && run.line < end) floor = std::max(floor, run.top + run.height);
  }
  return floor;
}

}  // namespace

int LinesPerLabel(int stock) {
  return stock >= 1 && stock <= 6 ? kLinesPerLabel[stock - 1] : 0;
}

int StockPitch(int stock) {
  return LinesPerLabel(stock) * kUnitsPerInch / 12;
}

std::vector<PrintedLabel> LabelsOf(const PrintedJob& job, int stock) {
  if (LinesPerLabel(stock) == 0) return {};
  return LabelsOf(job, {{0, stock}});
}

std::vector<PrintedLabel> LabelsOf(const PrintedJob& job, const std::vector<StockSpan>& spans) {
  const int lineCount = static_cast<int>(job.lineTops.size());
  std::vector<int> ends = job.formStarts;  // of the stretches a label never crosses
  for (const StockSpan& span : spans) ends.push_back(span.firstLine);
  std::ranges::sort(ends);
  std::erase_if(ends, [&](int line) { return line <= 0 || line >= lineCount; });
  ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
  ends.push_back(lineCount);
  std::vector<PrintedLabel> labels;
  int first = 0;
  for (const int formEnd : ends) {
    const auto span = std::ranges::upper_bound(spans, first, {}, &StockSpan::firstLine);
    const int lines =
        std::max(1, span == spans.begin() ? 0 : LinesPerLabel(std::prev(span)->stock));
    const bool formStart = std::ranges::binary_search(job.formStarts, first);
    for (int line = first; line < formEnd; line += lines) {
      const int next = line + lines;
      PrintedLabel label;
      label.firstLine = line;
      label.endLine = std::min(next, formEnd);
      label.top = job.lineTops[static_cast<std::size_t>(line)];
      label.whole = next < formEnd;
      label.bottom = label.whole ? job.lineTops[static_cast<std::size_t>(next)]
                                 : FootOf(job, line, formEnd,
                                          job.lineTops[static_cast<std::size_t>(formEnd - 1)]);
      label.startsForm = line == first && formStart;
      labels.push_back(label);
    }
    first = formEnd;
  }
  return labels;
}

const PrintedLabel& LabelOf(const std::vector<PrintedLabel>& labels, const TextRun& run) {
  const auto after = std::ranges::upper_bound(labels, run.line, {}, &PrintedLabel::firstLine);
  return *std::prev(after);
}

}  // namespace quillmark
