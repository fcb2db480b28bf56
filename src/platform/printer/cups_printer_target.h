#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/printer/cups_connection.h"
#include "platform/printer/printer_target.h"
#include "platform/printer/printer_wait.h"

namespace quillmark {

// The start of a port setting that names a CUPS queue.
constexpr std::string_view kCupsPrefix = "cups:";

// How a queue gets a target's documents: their format, and the job options sent with each.
struct CupsDocument {
  std::string format = CUPS_FORMAT_RAW;  // the ESC/P stream as it is, past every filter
  std::vector<std::pair<std::string, std::string>> options;  // job attributes of keyword value
};

// A printer that is a print queue of CUPS ("cups:QUEUE", or "cups:" for the user's default
// destination), reached through libcups and never through a shell. Each print job is one job
// of the queue, named after the disk whose labels it prints: the job is made at its first
// write and closed at EndJob. A job the queue refuses, and one whose bytes the server does not
// take within the deadline of `wait`, fail with 25 (device fault). The status is the queue's
// state (CupsBiosStatus), asked within kCupsQueryTimeout. A job the queue took and later ended
// without printing it is kept for TakeJobFaults.
class CupsPrinterTarget : public PrinterTarget {
 public:
  CupsPrinterTarget(std::string queue, CupsDocument document, PrinterWait wait = {});
  // Closes a running job, as EndJob does; a failure then is not reported.
  ~CupsPrinterTarget() override;

  std::uint8_t Status() override;
  void Write(std::string_view bytes) override;
  void EndJob() override;
  void HintJob(const PrintJobHint& hint) override { title_ = hint.title; }
  std::vector<SpooledJobFault> TakeJobFaults() override;

 private:
  // A job of the queue, made and not yet closed, with the connection its document goes on.
  struct OpenJob {
    std::unique_ptr<CupsConnection> server;
    std::string queue;
    int id = 0;
  };
  struct TakenJob {
    std::string queue;
    int id = 0;
  };

  // Throws Failure 25 when the queue refuses the job.
  OpenJob StartJob();

  const std::string queue_;
  const CupsDocument document_;
  const PrinterWait wait_;
  std::string title_;
  std::optional<OpenJob> job_;
  std::vector<TakenJob> taken_;  // jobs the queue took whose end is not known yet
};

}  // namespace quillmark
