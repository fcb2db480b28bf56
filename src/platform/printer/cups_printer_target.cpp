#include "platform/printer/cups_printer_target.h"

#include <algorithm>

#include "platform/machine/control_flow.h"
#include "platform/machine/failure.h"
#include "platform/printer/cups_queue_status.h"
#include "platform/printer/spool_tool.h"
#include "platform/text/cp437.h"

namespace quillmark {
namespace {

// How long a run of the tool may take to start before the server's time begins: loading
// libcups and what it needs.
constexpr std::chrono::milliseconds kToolStart{1000};

// How a job that has ended is reported: nothing for one that printed.
struct JobEnd {
  std::string_view state;  // job-state, as the tool tells it
  std::optional<std::string_view> fault;
};
constexpr JobEnd kJobEnds[] = {
    {"completed", std::nullopt},
    {"aborted", "aborted"},
    {"canceled", "cancelled"},
    {"unknown", kUnknownJobEnd},  // gone from the server with its queue
};

// A queue's state in words: "stopped, not accepting jobs (paused)".
std::string StateWords(const CupsQueueState& queue) {
  std::string words = queue.stopped ? "stopped" : "ready";
  if (!queue.accepting) words += ", not accepting jobs";
  std::string reasons;
  for (const std::string& reason : queue.reasons) {
    if (reason == "none") continue;
    reasons += (reasons.empty() ? "" : ", ") + reason;
  }
  return reasons.empty() ? words : words + " (" + reasons + ")";
}

}  // namespace

CupsPrinterTarget::CupsPrinterTarget(std::string queue, CupsDocument document,
                                     std::string spoolTool, PrinterWait wait)
    : queue_(std::move(queue)),
      document_(std::move(document)),
      tool_(std::move(spoolTool)),
      wait_(std::move(wait)) {}

CupsPrinterTarget::~CupsPrinterTarget() {
  try {
    EndJob();
  } catch (const Failure&) {
  } catch (const ProgramInterrupted&) {
  }
}

std::vector<std::string> CupsPrinterTarget::QueueCommand(const std::string& command) const {
  std::vector<std::string> arguments = {tool_, command};
  if (!queue_.empty()) arguments.push_back(queue_);
  return arguments;
}

std::optional<std::string> CupsPrinterTarget::Ask(const std::vector<std::string>& arguments) const {
  try {
    PrintProcess query(arguments, PrintProcess::Output::Kept);
    query.Finish({kToolStart + kCupsQueryTimeout, wait_.checkInterruption});
    return query.Answer();
  } catch (const Failure&) {
    return std::nullopt;
  }
}

std::optional<CupsQueueState> CupsPrinterTarget::QueueState() const {
  const std::optional<std::string> answer = Ask(QueueCommand("status"));
  return answer ? QueueStateOfAnswer(*answer) : std::nullopt;
}

std::uint8_t CupsPrinterTarget::Status() {
  return CupsBiosStatus(QueueState());
}

std::string CupsPrinterTarget::StateInWords() {
  const std::optional<CupsQueueState> queue = QueueState();
  return queue ? "the queue is " + StateWords(*queue) : "the queue does not answer";
}

void CupsPrinterTarget::StartJob() {
  // A job of a disk not named gets the tool's own name for a job of labels.
  std::vector<std::string> arguments = QueueCommand("print");
  if (!title_.empty()) arguments.insert(arguments.end(), {"--title", Cp437ToUtf8(title_)});
  arguments.insert(arguments.end(), {"--type", document_.format});
  for (const auto& [name, value] : document_.options)
    arguments.insert(arguments.end(), {"--option", name + "=" + value});
  for (const auto& [name, value] : jobOptions_)
    arguments.insert(arguments.end(), {"--option", name + "=" + value});
  job_.emplace(arguments, PrintProcess::Output::Kept);
  const std::optional<std::string> name = job_->NextLine(wait_);
  // A tool that ends without naming a job says on its errors why the queue refused it.
  if (!name) throw Failure(DosError::DeviceFault, queue_, job_->FailureReason(job_->Wait(wait_)));
  jobName_ = *name;
}

void CupsPrinterTarget::Write(std::string_view bytes) {
  try {
    if (!job_) StartJob();
    job_->Write(bytes, wait_);
  } catch (...) {
    // The tool is killed: a document broken off ends its job on the server.
    job_.reset();
    throw;
  }
}

void CupsPrinterTarget::EndJob() {
  if (!job_) return;
  FinishAndRelease(job_, wait_);
  taken_.push_back(std::move(jobName_));
}

std::vector<SpooledJobFault> CupsPrinterTarget::TakeJobFaults() {
  std::vector<SpooledJobFault> faults;
  if (taken_.empty()) return faults;
  std::vector<std::string> arguments = {tool_, "jobs"};
  arguments.insert(arguments.end(), taken_.begin(), taken_.end());
  const std::optional<std::string> answer = Ask(arguments);
  if (!answer) return faults;  // asked again next time
  for (const std::vector<std::string>& line : AnswerLines(*answer)) {
    if (line.size() != 2) continue;
    const auto job = std::ranges::find(taken_, line[0]);
    const auto end = std::ranges::find(kJobEnds, line[1], &JobEnd::state);
    if (job == taken_.end() || end == std::end(kJobEnds)) continue;
    if (end->fault) faults.push_back({*job, std::string(*end->fault)});
    taken_.erase(job);
  }
  return faults;
}

}  // namespace quillmark
