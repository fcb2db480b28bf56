#include "labels/print_labels.h"

#include <algorithm>

#include "device_queries/printer_status.h"
#include "labels/label_geometry.h"
#include "labels/label_headers.h"
#include "labels/label_renderer.h"
#include "labels/label_run.h"
#include "platform/text/cp437.h"
#include "ui/dialogs.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace quillmark {
namespace {

// The narrow stocks print disk comments of at most this many characters.
constexpr std::size_t kNarrowCommentWidth = 42;

bool IsNarrowStock(int labelSize) {
  return labelSize == 3 || labelSize == 4;
}

// Whether a job may start: a disk has been read and the printer is ready, or the user has
// given up waiting for it. Continue makes both tests again.
bool ReadyToPrint(Console& console, const Catalogue& catalogue, const Settings& settings,
                  PrinterPorts& ports) {
  while (true) {
    if (catalogue.disk.totalBytes == 0) {
      ErrorTone(console);
      DrawWindow(console, {12, 5, 14, 75}, {FrameStyle::Single, Shadow::BelowLeft}, {14, 4}, "");
      ScrollingPrompt(console, 13, 0, {14, 4},
                      " You must READ a disk before printing!   Any key to continue...  ");
      return false;
    }
    if (PrinterStatus(ports, settings.printerPort) == 0) return true;
    ErrorTone(console);
    DrawWindow(console, {12, 5, 14, 75}, {FrameStyle::DoubleHorizontal, Shadow::BelowLeft}, {14, 4},
               "");
    const std::string key =
        KeyPrompt(console, 13, 0, {15, 4},
                  " Printer not ready! Place printer online  --  [C]ontinue [A]bort");
    if (UpperCase(key[0]) != 'C') return false;
  }
}

}  // namespace

void CutDiskCommentsToStock(DiskInfo& disk, const Settings& settings) {
  if (!IsNarrowStock(settings.labelSize)) return;
  for (std::string& comment : disk.diskComments)
    comment.resize(std::min(comment.size(), kNarrowCommentWidth));
}

std::string RenderLabelCopy(const Catalogue& catalogue, const Settings& settings, int labelCount) {
  LabelRun run{settings, catalogue.disk, labelCount};
  using enum PrinterCodeId;
  run.Codes({LineSet, Subscript, Condensed, BoldOn});
  WriteFirstLabelHeader(run);
  run.Codes({ExpandOff, Subscript, BoldOff});
  for (const std::string& comment : catalogue.disk.diskComments) {
    if (comment.empty()) continue;
    WriteDiskCommentLine(run, comment);
    ++run.labelLines;
  }
  RenderFileLines(run, catalogue.entries, catalogue.count, settings.labelFormat);
  return run.output;
}

std::string ClosingCodes(const Settings& settings) {
  using enum PrinterCodeId;
  return settings.bytes(CondensedOff) + settings.bytes(SubscriptOff) + settings.bytes(Reset);
}

bool PrintLabels(Console& console, Catalogue& catalogue, const Settings& settings, int copyCount,
                 PrinterChannel& printerChannel, PrinterPorts& ports) {
  if (!ReadyToPrint(console, catalogue, settings, ports)) return false;
  const int labelCount = CountLabels(catalogue, settings);
  printerChannel.HintJob({.stock = settings.labelSize, .title = catalogue.disk.volume});
  // Counting up to the copy count, not until it is met, so that a count below 1 prints nothing.
  for (int copy = 1; copy <= copyCount; ++copy) {
    PrintAt(console, 12, 0, 4, 7,
            " - Printing " + std::to_string(copy) + " of " + std::to_string(copyCount) + " - ");
    // Cut before the header, which on the square stock carries the first comment too: so the
    // first copy of a job prints the same lines as every later one.
    CutDiskCommentsToStock(catalogue.disk, settings);
    printerChannel.Write(RenderLabelCopy(catalogue, settings, labelCount));
  }
  printerChannel.EndJob();
  return true;
}

}  // namespace quillmark
