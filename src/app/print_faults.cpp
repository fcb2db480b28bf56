#include "app/print_faults.h"

#include <chrono>

#include "ui/dialogs.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace quillmark {
namespace {

// The jobs the message names one a line; further ones are counted on the last line.
constexpr std::size_t kListedFaults = 8;
// The characters a line of the message holds inside its frame (columns 6 to 74).
constexpr std::size_t kLineWidth = 67;

std::string FaultLine(const SpooledJobFault& fault) {
  if (fault.end == kUnknownJobEnd)
    return "Print job " + fault.job + " went with its queue: fate unknown!";
  return "Print job " + fault.job + " was " + fault.end + " and did not print!";
}

// A line for each job, the last one counting those left out when there are too many.
std::vector<std::string> FaultLines(const std::vector<SpooledJobFault>& faults) {
  std::vector<std::string> lines;
  for (const SpooledJobFault& fault : faults) {
    if (lines.size() + 1 == kListedFaults && faults.size() > kListedFaults) {
      lines.push_back("... and " + std::to_string(faults.size() - lines.size()) +
                      " more jobs did not print!");
      break;
    }
    lines.push_back(FaultLine(fault).substr(0, kLineWidth));
  }
  return lines;
}

}  // namespace

void ReportPrintFaults(App& app) {
  PrinterTarget* port = app.printers.Port(app.settings.printerPort);
  if (!port) return;
  const std::vector<SpooledJobFault> faults = port->TakeJobFaults();
  if (faults.empty()) return;
  const std::string notedAt = LibraryTimestamp(std::chrono::system_clock::now());
  for (const SpooledJobFault& fault : faults)
    app.library.RecordPrintFault(
        {notedAt, app.printers.Setting(app.settings.printerPort), fault.job, fault.end});
  // The lines above the prompt's row, the frame round them ending where Print Label's does.
  const std::vector<std::string> lines = FaultLines(faults);
  const int top = 13 - static_cast<int>(lines.size());
  ErrorTone(app.console);
  DrawWindow(app.console, {top, 5, 15, 75}, {FrameStyle::Single, Shadow::BelowLeft}, {14, 4}, "");
  for (std::size_t i = 0; i < lines.size(); ++i)
    PrintAt(app.console, {top + 1 + static_cast<int>(i), 0}, {15, 4}, lines[i]);
  ScrollingPrompt(app.console, 14, 0, {14, 4}, "   Any key to continue...   ");
}

}  // namespace quillmark
