/*
 * Carries a tool's label bytes to the standard output or to a printer target, then finds out and
 * reports how the spooled jobs ended. The constructor opens the target and gives the hint, Write
 * sends the bytes, End closes the job, and only then is AwaitJobEnds of use, its result going to
 * TellJobEnds. Without a target there is no port, and both End and AwaitJobEnds return at once. A
 * Failure of the printer leaves through Fail as a ToolError.
 */
#include "batch/label_output.h"

#include <cstdio>
#include <thread>

#include "cli/tool_errors.h"
#include "disk_library/disk_library.h"
#include "platform/machine/environment.h"
#include "platform/machine/failure.h"
#include "platform/printer/printer_wait.h"
#include "platform/printer/render_tool.h"
#include "platform/printer/sheet_template.h"
#include "platform/printer/virtual_printer_target.h"

namespace quillmark {

void CheckPrinterTarget(const std::string& given, const std::string& target) {
  const std::vector<std::string> environment = ProcessEnvironment();
  const std::vector<std::string> folders = SheetFolders(environment);
  // A template of gLabels' database, and a calibrated printer, are checked as the program does.
  if (const std::optional<std::string> problem =
          VirtualPrinterProblem(target, folders, environment, RenderToolFor(environment))) {
    throw UsageError{given + ": " + *problem};
  }
}

LabelOutput::LabelOutput(const std::optional<std::string>& target, const PrintJobHint& hint)
    : target_(target) {
  if (!target_) return;
  try {
    port_ = OpenPrinterTarget(*target_, ProcessEnvironment());
    channel_.Open(*port_);
    // The hint has to reach the channel before the first bytes of the job.
    channel_.HintJob(hint);
  } catch (const Failure& failure) {
    Fail(failure);
  }
}

void LabelOutput::Write(const std::string& bytes) {
  if (!target_) {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    // Flushed on each call, so that these bytes leave the buffer now and not at exit.
    if (std::fflush(stdout) != 0) throw ToolError{"cannot write the standard output"};
    return;
  }
  try {
    channel_.Write(bytes);
  } catch (const Failure& failure) {
    Fail(failure);
  }
}

void LabelOutput::End() {
  if (!target_) return;
  try {
    channel_.EndJob();
    channel_.Close();
  } catch (const Failure& failure) {
    Fail(failure);
  }
}

// Looks at least once, even with a wait of zero. Faults are taken from the port and add up over
// the rounds, while the unended jobs are replaced by the latest answer.
JobEnds LabelOutput::AwaitJobEnds(std::chrono::milliseconds wait) {
  using Clock = std::chrono::steady_clock;
  constexpr std::chrono::milliseconds kLookAgain{500};
  JobEnds ends;
  if (!port_) return ends;
  const Clock::time_point end = Clock::now() + wait;
  for (;;) {
    for (SpooledJobFault& fault : port_->TakeJobFaults()) ends.faults.push_back(std::move(fault));
    ends.unended = port_->UnendedJobs();
    if (ends.unended.empty() || Clock::now() >= end) break;
    // The last sleep is cut to the time left: a wait of 1.2 seconds looks at about 0, 0.5, 1.0 and
    // 1.2 seconds.
    std::this_thread::sleep_for(std::min<Clock::duration>(kLookAgain, end - Clock::now()));
  }
  // The queue's state is asked for only when the time ran out with jobs still open.
  if (!ends.unended.empty()) ends.queueState = port_->StateInWords();
  return ends;
}

// Needs a target, since it dereferences target_; each caller has returned before this when there
// is none. The failure's own reason is preferred, and the general text for its error stands in
// when that is empty.
void LabelOutput::Fail(const Failure& failure) const {
  const std::string why =
      failure.reason().empty() ? FailureText(failure.error()) : failure.reason();
  throw ToolError{"cannot print to " + *target_ + ": " + why + " (error " +
                  std::to_string(failure.number()) + ")"};
}

int TellJobEnds(const char* tool, const std::string& target, const JobEnds& ends,
                std::chrono::milliseconds wait,
                const std::function<void(const PrintFaultRecord&)>& record) {
  // Taken once, so that all faults of this call are recorded with the same time.
  const std::string notedAt = LibraryTimestamp(std::chrono::system_clock::now());
  for (const SpooledJobFault& fault : ends.faults) {
    // A job lost with its queue may have printed, so the message doesn't deny it, yet it still
    // counts as a fault in the exit status.
    const std::string how = fault.end == kUnknownJobEnd ? "went with its queue: its fate is unknown"
                                                        : "was " + fault.end + " and did not print";
    std::fprintf(stderr, "%s: print job %s on %s %s\n", tool, fault.job.c_str(), target.c_str(),
                 how.c_str());
    record({notedAt, target, fault.job, fault.end});
  }
  for (const std::string& job : ends.unended) {
    std::fprintf(stderr, "%s: print job %s on %s has not ended within %s; %s\n", tool, job.c_str(),
                 target.c_str(), WaitedInVain({wait, {}}).c_str(), ends.queueState.c_str());
  }
  if (!ends.faults.empty()) return kJobNotPrinted;
  return ends.unended.empty() ? 0 : kJobNotEnded;
}

}  // namespace quillmark
