#include "vprinter/page_layout.h"

#include <algorithm>
#include <cmath>

namespace quillmark {
namespace {

// Blank paper above the first print line (and below the last on a sheet): most printers
// cannot print nearer the edge.
constexpr int kTopMargin = kUnitsPerInch / 4;
constexpr int kLetterWidth = kUnitsPerInch * 17 / 2;
constexpr int kLetterHeight = kUnitsPerInch * 11;
constexpr int kA4Width = 8929;    // 210 mm
constexpr int kA4Height = 12628;  // 297 mm
constexpr int kFanfoldForm = kUnitsPerInch * 11;

int SheetWidth(Paper paper) {
  return paper == Paper::A4 ? kA4Width : kLetterWidth;
}

int SheetHeight(Paper paper) {
  return paper == Paper::A4 ? kA4Height : kLetterHeight;
}

int Margin(const RenderOptions& options) {
  return static_cast<int>(std::lround(std::clamp(options.leftMargin, 0.0, 4.0) * kUnitsPerInch));
}

// The sheets of a job printed on a known stock, each label whole on one sheet: a label that
// does not fit the rest of a sheet starts the next, as a form feed does.
std::vector<Page> LayOutWholeLabels(const PrintedJob& job, const std::vector<PrintedLabel>& labels,
                                    const RenderOptions& options) {
  const int form = PrinterFor(options).formLength;
  const Page blank{SheetWidth(options.paper), SheetHeight(options.paper), {}, {}};
  std::vector<Page> pages{blank};
  std::vector<std::pair<std::size_t, int>> placed;  // each label's sheet and shift down
  int used = 0;
  for (const PrintedLabel& label : labels) {
    const int height = label.bottom - label.top;
    if (used > 0 && (label.startsForm || used + height > form)) {
      pages.push_back(blank);
      used = 0;
    }
    placed.emplace_back(pages.size() - 1, kTopMargin + used - label.top);
    used += height;
  }
  const int margin = Margin(options);
  for (TextRun run : job.runs) {
    const auto [sheet, shift] =
        placed[static_cast<std::size_t>(&LabelOf(labels, run) - labels.data())];
    run.x += margin;
    run.top += shift;
    run.baseline += shift;
    pages[sheet].runs.push_back(std::move(run));
  }
  // A job of codes alone after the last label (the reset sent as the port is let go) takes
  // no sheet.
  while (pages.size() > 1 && pages.back().runs.empty()) pages.pop_back();
  return pages;
}

}  // namespace

EscpPrinter PrinterFor(const RenderOptions& options) {
  EscpPrinter printer;
  printer.pins = options.pins;
  printer.formLength = options.paper == Paper::Continuous
                           ? kFanfoldForm
                           : SheetHeight(options.paper) - 2 * kTopMargin;
  return printer;
}

std::vector<StockSpan> JobSpans(std::string_view stream, const RenderOptions& options) {
  std::vector<StockSpan> spans;
  std::size_t start = 0;
  for (const PortJob& portJob : options.jobs) {
    // A later job starts on the line its form feed makes, the first line after the jobs before.
    const int line =
        start == 0
            ? 0
            : static_cast<int>(
                  InterpretEscp(stream.substr(0, start), PrinterFor(options)).lineTops.size());
    spans.push_back({line, portJob.stock});
    start = std::min(stream.size(), start + portJob.bytes);
  }
  return spans;
}

std::vector<Page> LayOutPages(const PrintedJob& job, const RenderOptions& options,
                              const std::vector<StockSpan>& jobSpans) {
  const int margin = Margin(options);
  if (options.paper == Paper::Continuous) {
    const int width = 2 * margin + PrinterFor(options).lineWidth;
    Page page{width, job.length + 2 * kTopMargin, job.runs, {}};
    for (TextRun& run : page.runs) {
      run.x += margin;
      run.top += kTopMargin;
      run.baseline += kTopMargin;
    }
    return {page};
  }
  const bool jobStocks = std::ranges::any_of(
      jobSpans, [](const StockSpan& span) { return LinesPerLabel(span.stock) > 0; });
  const std::vector<PrintedLabel> labels =
      options.stock == 0 && jobStocks ? LabelsOf(job, jobSpans) : LabelsOf(job, options.stock);
  if (!labels.empty()) return LayOutWholeLabels(job, labels, options);
  const int form = PrinterFor(options).formLength;
  const int count = std::max(1, (job.length + form - 1) / form);
  std::vector<Page> pages(static_cast<std::size_t>(count),
                          Page{SheetWidth(options.paper), SheetHeight(options.paper), {}, {}});
  for (TextRun run : job.runs) {
    const int sheet = std::min(run.top / form, count - 1);
    const int shift = kTopMargin - sheet * form;
    run.x += margin;
    run.top += shift;
    run.baseline += shift;
    pages[static_cast<std::size_t>(sheet)].runs.push_back(std::move(run));
  }
  return pages;
}

}  // namespace quillmark
