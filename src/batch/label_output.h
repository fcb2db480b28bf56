#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/printer/printer_ports.h"
#include "records/catalogue.h"
#include "records/settings.h"

namespace quillmark {

// The label set of a catalogue as Print Label sends it for the same comments and settings:
// `copies` copies, each cut to the stock first (CutDiskCommentsToStock), then rendered. A
// control byte in a comment prints as the placeholder a disk's names print it as
// (PrintableText).
std::string LabelJob(Catalogue catalogue, const Settings& settings, int copies);

// Refuses a printer target the program itself refuses at start-up as QM4_LPT1 or QM4_LPT2:
// a virtual printer whose setting is not sound (VirtualPrinterProblem). Throws UsageError
// "GIVEN: what is wrong", `given` saying how the command line named the target.
void CheckPrinterTarget(const std::string& given, const std::string& target);

// Where a tool's labels go: the standard output, or a printer target (a file, a device,
// |command, pdf:FILE, cups:QUEUE ...) printed to as a port of the program prints to it, in one
// print job told `hint`: a virtual printer keeps every label of the stock whole, a print queue
// names the job by its title.
class LabelOutput {
 public:
  // Throws ToolError when the target cannot be opened.
  LabelOutput(const std::optional<std::string>& target, const PrintJobHint& hint);

  // Throws ToolError when the bytes cannot be written.
  void Write(const std::string& bytes);
  // Ends the job, so that the labels print now; throws ToolError as Write does.
  void End();

 private:
  [[noreturn]] void Fail(int number) const;

  std::optional<std::string> target_;
  std::unique_ptr<PrinterPorts> ports_;
  PrinterChannel channel_;
};

}  // namespace quillmark
