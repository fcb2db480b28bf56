#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/printer/printer_wait.h"

namespace quillmark {

// Job attributes of a print queue, keyword and value: {"media", "na_letter_8.5x11in"}.
using JobOptions = std::vector<std::pair<std::string, std::string>>;

// Bits of the BIOS printer status byte (INT 17h function 02h, returned in AH).
constexpr std::uint8_t kPrinterTimeout = 0x01;
constexpr std::uint8_t kPrinterIoError = 0x08;
constexpr std::uint8_t kPrinterSelected = 0x10;
constexpr std::uint8_t kPrinterOutOfPaper = 0x20;
constexpr std::uint8_t kPrinterAcknowledge = 0x40;
constexpr std::uint8_t kPrinterNotBusy = 0x80;
// A printer that takes output; a port with no printer is "not selected" (0x00); a target
// that cannot take output reports an I/O error and not selected.
constexpr std::uint8_t kPrinterReady = kPrinterNotBusy | kPrinterSelected;
constexpr std::uint8_t kPrinterNotSelected = 0x00;
constexpr std::uint8_t kPrinterUnusable = kPrinterIoError;

// The BIOS status byte for the LPGETSTATUS answer of a parallel port (whose busy and
// acknowledge lines the BIOS reports inverted) and of a USB printer (of whose status only
// paper-out, selected and no-error mean anything).
std::uint8_t ParallelBiosStatus(int lpStatus);
std::uint8_t UsbBiosStatus(int lpStatus);

// What the program knows of a print job that the bytes do not say: the label stock it is
// printed on (1-6, as Settings::labelSize numbers them; 0 when unknown), and the name of the
// disk whose labels it prints (CP437, empty when unknown), which a print queue shows.
struct PrintJobHint {
  int stock = 0;
  std::string title;
  JobOptions options = {};  // what a print queue is asked for with the job's document: its paper
};

// A job that a print spooler took from a port and later ended without printing it, or lost:
// one the spooler no longer knows (its queue deleted), whose fate is unknown.
struct SpooledJobFault {
  std::string job;  // as the spooler names it: "labels-12"
  std::string end;  // "aborted", "cancelled" or kUnknownJobEnd
};
constexpr char kUnknownJobEnd[] = "unknown";

// The host end of a printer port: where the bytes of the printer channel go, and what the
// BIOS status query answers for it. Output comes in jobs: the first write after EndJob (or
// after the target was made) starts a job, EndJob hands everything written on.
class PrinterTarget {
 public:
  virtual ~PrinterTarget() = default;

  // The BIOS status byte; kPrinterReady while the target can take output.
  virtual std::uint8_t Status() = 0;
  // Throws Failure 25 (device fault) when the target does not take the bytes, 57 on an I/O
  // error.
  virtual void Write(std::string_view bytes) = 0;
  // Ends the running job, if any. Throws as Write does.
  virtual void EndJob() = 0;
  // Tells the target about the job the next write starts (or the one running): the virtual
  // printer keeps each label of the stock whole on one sheet. A device, a file and a command
  // print the bytes as they come, so they need not know.
  virtual void HintJob(const PrintJobHint& /*hint*/) {}
  // The jobs the target handed to a spooler that have since ended without printing, each
  // told once; a target that hands on no jobs has none.
  virtual std::vector<SpooledJobFault> TakeJobFaults() { return {}; }
  // The jobs handed to a spooler whose end TakeJobFaults has not yet learnt.
  virtual std::vector<std::string> UnendedJobs() const { return {}; }
  // What the target's spooler says of its state, in words for a message ("the queue is
  // stopped (paused)"); empty for a target without one.
  virtual std::string StateInWords() { return {}; }
};

// Makes the target that a port's setting (the text of QM4_LPT1 or QM4_LPT2) names, or
// nullptr when the text is not of this maker's form ("pdf:FILE" for a virtual printer, say).
using PrinterTargetMaker = std::function<std::unique_ptr<PrinterTarget>(const std::string& text)>;

// The target a port's setting names: each maker of `makers` is asked first, in order; then
// "pdf:FILE" and "png:FILE" draw the jobs on the virtual dot-matrix printer (run as the tool
// `renderTool`), "cups:QUEUE" prints on a CUPS queue ("cups:" on the default one) through the
// tool `spoolTool`, "|command" pipes
// each job to a fresh run of the command through /bin/sh, a character device (or any path under
// /dev/) is written as it comes, and any other text is a file that each job is appended to. A
// relative file path is taken from `workingDirectory`. A command, a device, a file and a queue
// (a virtual printer's too) are waited for as `wait` says.
std::unique_ptr<PrinterTarget> MakePrinterTarget(const std::string& text,
                                                 const std::string& workingDirectory,
                                                 const std::string& renderTool,
                                                 const std::string& spoolTool,
                                                 const std::vector<PrinterTargetMaker>& makers,
                                                 const PrinterWait& wait);

}  // namespace quillmark
