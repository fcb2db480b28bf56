#include "vprinter/sheet_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "vprinter/printed_labels.h"

namespace quillmark {
namespace {

constexpr int kCrossInset = kUnitsPerInch / 2;
constexpr int kCrossArm = kUnitsPerInch / 8;

// Labels whose spacing differs from the stock's pitch by more than this are reported.
constexpr int kPitchTolerance = kUnitsPerInch / 50;

int Units(double inches) {
  return static_cast<int>(std::lround(inches * kUnitsPerInch));
}

std::string Inches(int units) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(units) / kUnitsPerInch);
  return text;
}

struct Cell {
  std::size_t sheet;
  int x;
  int y;
};

Cell CellAt(const SheetTemplate& sheet, const RenderOptions& options, int index) {
  const int onSheet = index % sheet.CellsPerSheet();
  const int row = onSheet / sheet.columns;
  const int column = onSheet % sheet.columns;
  return {static_cast<std::size_t>(index / sheet.CellsPerSheet()),
          Units(sheet.left + column * sheet.pitchAcross + options.offsetX),
          Units(sheet.top + row * sheet.pitchDown + options.offsetY)};
}

bool Blank(const TextRun& run) {
  return run.text.find_first_not_of(' ') == std::string::npos;
}

// The part of `run` (placed with the label's top at 0) inside a cell of `width` x `height`;
// false when none of it is.
bool CutToCell(TextRun& run, int width, int height) {
  if (Blank(run)) return false;  // nothing to print
  if (run.top + run.height > height || run.x >= width) return false;
  const auto fits = static_cast<std::size_t>((width - run.x) / run.cellWidth);
  if (fits == 0) return false;
  if (run.text.size() > fits) run.text.resize(fits);
  return true;
}

// How far the ink of a label (with its top at 0) reaches right and down.
std::pair<int, int> Reach(const std::vector<TextRun>& runs) {
  int right = 0;
  int bottom = 0;
  for (const TextRun& run : runs) {
    if (Blank(run)) continue;
    const auto inked = static_cast<int>(run.text.find_last_not_of(' ')) + 1;  // blanks leave no ink
    right = std::max(right, run.x + inked * run.cellWidth);
    bottom = std::max(bottom, run.top + run.height);
  }
  return {right, bottom};
}

Page BlankSheet(const SheetTemplate& sheet, const RenderOptions& options) {
  Page page{Units(sheet.paperWidth), Units(sheet.paperHeight), {}, {}, options.scale * sheet.fit};
  page.rotation = options.rotation;
  return page;
}

// The size of a cell as its label is printed: turned, its height runs across the sheet.
std::pair<int, int> PrintedSize(const SheetTemplate& sheet) {
  const int width = Units(sheet.labelWidth);
  const int height = Units(sheet.labelHeight);
  return sheet.turned ? std::pair(height, width) : std::pair(width, height);
}

// A ruler along the top and the left edge of the sheet, a tick every 1/10 inch from its
// corner, longer at each half inch and inch, and a cross near each corner, kCrossInset from
// both its edges: printed on plain paper, they show how far and which way a printer moves,
// stretches and turns what it prints.
void DrawRulerAndCrosses(Page& page) {
  constexpr int kTick = kUnitsPerInch / 10;
  for (int at = 0; at <= std::max(page.width, page.height); at += kTick) {
    const int step = at / kTick;
    const int length = step % 10 == 0 ? kTick * 2 : step % 5 == 0 ? kTick * 3 / 2 : kTick;
    if (at <= page.width) page.strokes.push_back({at, 0, at, length});
    if (at <= page.height) page.strokes.push_back({0, at, length, at});
  }
  for (const int x : {kCrossInset, page.width - kCrossInset}) {
    for (const int y : {kCrossInset, page.height - kCrossInset}) {
      page.strokes.push_back({x - kCrossArm, y, x + kCrossArm, y});
      page.strokes.push_back({x, y - kCrossArm, x, y + kCrossArm});
    }
  }
}

}  // namespace

Page AlignmentPage(const SheetTemplate& sheet, const RenderOptions& options) {
  Page page = BlankSheet(sheet, options);
  if (options.calibration) DrawRulerAndCrosses(page);
  for (int cell = 0; cell < sheet.CellsPerSheet(); ++cell) {
    const Cell at = CellAt(sheet, options, cell);
    page.outlines.push_back({at.x, at.y, Units(sheet.labelWidth), Units(sheet.labelHeight),
                             Units(sheet.cornerRadius), cell + 1});
  }
  return page;
}

SheetLayout LayOutSheets(const PrintedJob& job, const SheetTemplate& sheet,
                         const RenderOptions& options) {
  const std::vector<PrintedLabel> labels = LabelsOf(job, sheet.stock);
  std::vector<std::vector<TextRun>> labelRuns(labels.size());
  for (TextRun run : job.runs) {
    const PrintedLabel& label = LabelOf(labels, run);
    run.baseline -= label.top;
    run.top -= label.top;
    labelRuns[static_cast<std::size_t>(&label - labels.data())].push_back(std::move(run));
  }
  SheetLayout layout;
  const auto [width, height] = PrintedSize(sheet);
  const Page blank = BlankSheet(sheet, options);
  bool pitchReported = false;
  int printed = 0;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (labelRuns[i].empty()) continue;  // the line feed after the last label
    ++printed;
    const std::string which = "label " + std::to_string(printed);
    const int spacing = labels[i].bottom - labels[i].top;
    if (labels[i].whole && !pitchReported &&
        std::abs(spacing - StockPitch(sheet.stock)) > kPitchTolerance) {
      layout.reports.push_back("labels are " + Inches(spacing) + " inch apart in the stream, but " +
                               sheet.name + " takes stock " + std::to_string(sheet.stock) +
                               " labels " + Inches(StockPitch(sheet.stock)) + " inch apart");
      pitchReported = true;
    }
    const auto [right, bottom] = Reach(labelRuns[i]);
    if (right > width)
      layout.reports.push_back(which + " is " + Inches(right - width) +
                               " inch too wide for a cell of " + sheet.name);
    if (bottom > height)
      layout.reports.push_back(which + " is " + Inches(bottom - height) +
                               " inch too tall for a cell of " + sheet.name);
    const Cell cell = CellAt(sheet, options, options.start + printed - 1);
    while (layout.pages.size() <= cell.sheet) layout.pages.push_back(blank);
    Page& page = layout.pages[cell.sheet];
    if (sheet.turned) page.turned.push_back({cell.x, cell.y, height, {}});
    for (TextRun run : labelRuns[i]) {
      if (!CutToCell(run, width, height)) continue;
      if (sheet.turned) {
        page.turned.back().runs.push_back(std::move(run));
        continue;
      }
      run.x += cell.x;
      run.top += cell.y;
      run.baseline += cell.y;
      page.runs.push_back(std::move(run));
    }
  }
  if (layout.pages.empty()) layout.pages.push_back(blank);
  return layout;
}

}  // namespace quillmark
