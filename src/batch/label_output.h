#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "disk_library/print_faults.h"
#include "platform/machine/failure.h"
#include "platform/printer/printer_ports.h"

namespace quillmark {

// Refuses a printer target the program itself refuses at start-up as QM4_LPT1 or QM4_LPT2:
// a virtual printer whose setting is not sound (VirtualPrinterProblem). Throws UsageError
// "GIVEN: what is wrong", `given` saying how the command line named the target.
void CheckPrinterTarget(const std::string& given, const std::string& target);

// How the jobs a tool handed to a print spooler ended, as far as the wait saw: the ones that
// did not print (aborted, cancelled, or gone with their queue) and the ones still unended.
struct JobEnds {
  std::vector<SpooledJobFault> faults;
  std::vector<std::string> unended;
  std::string queueState;  // the spooler's state in words, when some are unended
};

// The exit status of a tool one of whose print jobs did not print, and of one whose wait for
// its jobs ended before they did.
constexpr int kJobNotPrinted = 1;
constexpr int kJobNotEnded = 4;

// Says on standard error, as `tool`, each job of `ends` that did not print (its id and how it
// ended) and each that had not ended within `wait` (with the queue's state), and passes each
// that did not print to `record`, for the disk library. The exit status: 0 when every job
// printed, kJobNotPrinted when one did not, else kJobNotEnded when one had not ended.
int TellJobEnds(const char* tool, const std::string& target, const JobEnds& ends,
                std::chrono::milliseconds wait,
                const std::function<void(const PrintFaultRecord&)>& record);

// Where a tool's labels go: the standard output, or a printer target (a file, a device,
// |command, pdf:FILE, cups:QUEUE ...) printed to as a port of the program prints to it, in one
// print job told `hint`: a virtual printer keeps every label of the stock whole, a print queue
// names the job by its title. A failure names the target and says why ("cannot print to
// |lp -d x: exited with status 1 (error 25)").
class LabelOutput {
 public:
  // Throws ToolError when the target cannot be opened.
  LabelOutput(const std::optional<std::string>& target, const PrintJobHint& hint);

  // Throws ToolError when the bytes cannot be written.
  void Write(const std::string& bytes);
  // Ends the job, so that the labels print now; throws ToolError as Write does.
  void End();
  // Waits up to `wait` for the end of each job handed to a print spooler, looking twice a
  // second; nothing to wait for on a target without one.
  JobEnds AwaitJobEnds(std::chrono::milliseconds wait);
  // The printer target, as the command line named it ("-" for the standard output).
  std::string Target() const { return target_.value_or("-"); }

 private:
  // Throws ToolError naming the target, the failure's reason and its number.
  [[noreturn]] void Fail(const Failure& failure) const;

  std::optional<std::string> target_;
  std::unique_ptr<PrinterTarget> port_;  // declared before the channel, which it outlives
  PrinterChannel channel_;
};

}  // namespace quillmark
