#pragma once
#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/machine/host_fd.h"
#include "platform/printer/printer_target.h"

namespace quillmark {

// A printer that is a command ("lp -d QUEUE -o raw"): each job is piped to a fresh run of it
// through /bin/sh, its output and errors going to /dev/null so that they never reach the
// screen. A job ends when EndJob is called or when no output has come for `idle` (two seconds
// unless a test says otherwise), so that a print spooler gets each job without waiting for
// the program to end. A command that exits before its job ends makes the next write fail
// with 25 (device fault): SIGPIPE is held back while the pipe is written, so that this is a
// failure and not the end of the program. Ready while /bin/sh can be run.
class CommandPrinterTarget : public PrinterTarget {
 public:
  explicit CommandPrinterTarget(std::string command,
                                std::chrono::milliseconds idle = std::chrono::seconds(2));
  CommandPrinterTarget(const CommandPrinterTarget&) = delete;
  CommandPrinterTarget& operator=(const CommandPrinterTarget&) = delete;
  // Ends a running job and waits for its command.
  ~CommandPrinterTarget() override;

  std::uint8_t Status() override;
  void Write(std::string_view bytes) override;
  void EndJob() override;

 private:
  struct Job {
    HostFd input;  // the write end of the command's standard input
    pid_t pid;
  };
  void StartJob();
  void FinishJob();  // with mutex_ held
  void WatchForIdle();

  const std::string command_;
  const std::chrono::milliseconds idle_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<Job> job_;
  std::chrono::steady_clock::time_point lastOutput_;
  bool stopping_ = false;
  std::thread watcher_;  // ends idle jobs; declared last so that it starts last
};

}  // namespace quillmark
