#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/printer/print_process.h"
#include "platform/printer/printer_target.h"
#include "platform/printer/printer_wait.h"

namespace quillmark {

// How long a print command's job may go without output before it is handed on.
constexpr std::chrono::milliseconds kCommandJobIdle = std::chrono::seconds(2);

// A printer that is a command ("lp -d QUEUE -o raw"): each job is piped to a fresh run of it
// through /bin/sh, in a process group of its own, its output and errors going to /dev/null so
// that they never reach the screen. A job ends when EndJob is called or when no output has
// come for `idle`, so that a print spooler gets each job without waiting for the program to
// end. A job fails with 25 (device fault) when its command stops reading before the job is
// written (a write then fails, or the job's end finds bytes left unread), exits with a status
// other than 0 or is killed, or takes nothing or does not end within the deadline of `wait`;
// a command that is waited for in vain is killed. SIGPIPE is held back while the pipe is
// written, so that a command gone is a failure and not the end of the program. Ready while
// /bin/sh can be run.
class CommandPrinterTarget : public PrinterTarget {
 public:
  explicit CommandPrinterTarget(std::string command,
                                std::chrono::milliseconds idle = kCommandJobIdle,
                                PrinterWait wait = {});
  CommandPrinterTarget(const CommandPrinterTarget&) = delete;
  CommandPrinterTarget& operator=(const CommandPrinterTarget&) = delete;
  // Ends a running job and waits for its command, as EndJob does; a failure then is not
  // reported, and a command still running after it (the wait interrupted) is killed.
  ~CommandPrinterTarget() override;

  std::uint8_t Status() override;
  void Write(std::string_view bytes) override;
  // Throws as Write does, and also for a job that the idle watch handed on.
  void EndJob() override;

 private:
  void FinishJob();  // with mutex_ held
  void WatchForIdle();

  const std::string command_;
  const std::chrono::milliseconds idle_;
  const PrinterWait wait_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<PrintProcess> job_;
  std::chrono::steady_clock::time_point lastOutput_;
  bool stopping_ = false;
  std::thread watcher_;  // hands idle jobs on; declared last so that it starts last
};

}  // namespace quillmark
