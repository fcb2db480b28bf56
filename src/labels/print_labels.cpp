#include "labels/print_labels.h"

#include "device_queries/printer_status.h"
#include "labels/label_job.h"
#include "platform/text/cp437.h"
#include "ui/dialogs.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace quillmark {
namespace {

// Whether a job may start: a disk has been read and the printer is ready, or the user has
// given up waiting for it. Continue makes both tests again.
bool ReadyToPrint(Console& console, const Catalogue& catalogue, const Settings& settings,
                  PrinterPorts& ports) {
  while (true) {
    if (!catalogue.disk.readDate) {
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

// The line that says which copy of the job is printing.
void ShowProgress(Console& console, int copy, int copyCount) {
  PrintAt(console, {12, 0}, {4, 7},
          " - Printing " + std::to_string(copy) + " of " + std::to_string(copyCount) + " - ");
}

}  // namespace

bool PrintLabels(Console& console, Catalogue& catalogue, const Settings& settings,
                 const LabelPrinting& printing) {
  if (!ReadyToPrint(console, catalogue, settings, printing.ports)) return false;
  PrinterChannel& channel = printing.channel;
  channel.HintJob({.stock = settings.labelSize, .title = catalogue.disk.volume});
  const LabelJobSteps steps{
      .beforeCopy = [&](int copy) { ShowProgress(console, copy, printing.copyCount); },
      .write = [&](const std::string& bytes) { channel.Write(bytes); }};
  LabelJob(catalogue, settings, printing.copyCount, steps);
  channel.EndJob();
  return true;
}

}  // namespace quillmark
