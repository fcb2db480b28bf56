#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/printer/cups_queue_status.h"
#include "platform/printer/print_process.h"
#include "platform/printer/printer_target.h"
#include "platform/printer/printer_wait.h"

namespace quillmark {

// The start of a port setting that names a CUPS queue.
constexpr std::string_view kCupsPrefix = "cups:";

// How a queue gets a target's documents: their format, and the job options sent with each.
struct CupsDocument {
  std::string format = "application/vnd.cups-raw";  // the ESC/P stream as it is, past every filter
  std::vector<std::pair<std::string, std::string>> options;  // job attributes of keyword value
};

// A printer that is a print queue of CUPS ("cups:QUEUE", or "cups:" for the user's default
// destination), reached through runs of the quillmark-spool tool `spoolTool` (see
// spool_tool.h), so that only they load libcups, and never through a shell. Each print job is
// one job of the queue, named after the disk whose labels it prints: the job is made at its
// first write, its bytes go to the tool's standard input, and it is closed at EndJob. A job
// the queue refuses, and one whose bytes the tool does not take within the deadline of `wait`,
// fail with 25 (device fault); so does every job when the tool cannot be run, the failure
// naming it. The status is the queue's state (CupsBiosStatus), asked within kCupsQueryTimeout;
// a queue whose state cannot be asked is not ready. A job the queue took and later ended
// without printing it is kept for TakeJobFaults, and so is one the server no longer knows
// (its queue deleted), whose end is "unknown". A refused job's failure gives the server's
// reason, as the tool tells it.
class CupsPrinterTarget : public PrinterTarget {
 public:
  CupsPrinterTarget(std::string queue, CupsDocument document, std::string spoolTool,
                    PrinterWait wait = {});
  // Closes a running job, as EndJob does; a failure then is not reported.
  ~CupsPrinterTarget() override;

  std::uint8_t Status() override;
  void Write(std::string_view bytes) override;
  void EndJob() override;
  // The job's title, and the options its document asks for besides the target's own.
  void HintJob(const PrintJobHint& hint) override {
    title_ = hint.title;
    jobOptions_ = hint.options;
  }
  std::vector<SpooledJobFault> TakeJobFaults() override;
  std::vector<std::string> UnendedJobs() const override { return taken_; }
  std::string StateInWords() override;

 private:
  // The queue's state, asked within kCupsQueryTimeout; nothing when it cannot be asked.
  std::optional<CupsQueueState> QueueState() const;
  // The tool's command line for `command`, naming the queue.
  std::vector<std::string> QueueCommand(const std::string& command) const;
  // Throws Failure 25 when the queue refuses the job.
  void StartJob();
  // What the tool answers to `arguments`; nothing when it fails or does not end in time.
  std::optional<std::string> Ask(const std::vector<std::string>& arguments) const;

  const std::string queue_;
  const CupsDocument document_;
  const std::string tool_;
  const PrinterWait wait_;
  std::string title_;
  JobOptions jobOptions_;
  std::optional<PrintProcess> job_;  // the tool's run sending the job
  std::string jobName_;              // as the queue names it: "labels-12"
  std::vector<std::string> taken_;   // jobs the queue took whose end is not known yet
};

}  // namespace quillmark
