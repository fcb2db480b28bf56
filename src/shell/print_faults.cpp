/*
 * Takes the job faults of the port chosen in the settings, records each one, then sounds a tone
 * and shows them all in a single window until a key is pressed.
 */
#include "shell/print_faults.h"

#include <chrono>

#include "shell/printer_channel.h"
#include "ui/dialogs.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace quillmark {
namespace {

// " Print job labels-3 was aborted and did not print!" or, for several, each job with its end.
std::string FaultText(const std::vector<SpooledJobFault>& faults) {
  if (faults.size() == 1)
    return " Print job " + faults[0].job + " was " + faults[0].end + " and did not print!";
  std::string text = " Print jobs";
  for (const SpooledJobFault& fault : faults) {
    // Comparing addresses finds the first fault, which gets no comma: " Print jobs labels-3
    // (aborted), labels-4 (canceled) did not print!"
    text += (&fault == &faults.front() ? " " : ", ") + fault.job + " (" + fault.end + ")";
  }
  return text + " did not print!";
}

}  // namespace

void ReportPrintFaults(App& app) {
  PrinterTarget* port = app.printers.Port(app.settings.printerPort);
  if (!port) return;
  const std::vector<SpooledJobFault> faults = port->TakeJobFaults();
  if (faults.empty()) return;
  // Read once, so that faults reported together carry the same time. They are recorded before the
  // prompt, which waits for the user.
  const std::string notedAt = LibraryTimestamp(std::chrono::system_clock::now());
  for (const SpooledJobFault& fault : faults)
    app.library.RecordPrintFault({notedAt, PortTarget(app), fault.job, fault.end});
  ErrorTone(app.console);
  DrawWindow(app.console, {12, 5, 14, 75}, {FrameStyle::Single, Shadow::BelowLeft}, {14, 4}, "");
  ScrollingPrompt(app.console, 13, 0, {14, 4}, FaultText(faults) + "   Any key to continue...  ");
}

}  // namespace quillmark
