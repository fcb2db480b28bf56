/*
 * Pipes each print job into a run of a shell command, and lets a watcher thread close the input of
 * a job that has gone quiet. Write starts the command when no job is open; the job's end is
 * awaited by EndJob, by the next Write or by the destructor. The mutex guards the job, the time of
 * its last output and the stop flag, which both threads use.
 */
#include "platform/printer/printer_command_target.h"

#include <unistd.h>

#include "platform/machine/control_flow.h"
#include "platform/machine/failure.h"

namespace quillmark {

CommandPrinterTarget::CommandPrinterTarget(std::string command, std::chrono::milliseconds idle,
                                           PrinterWait wait)
    : command_(std::move(command)),
      idle_(idle),
      wait_(std::move(wait)),
      watcher_([this] { WatchForIdle(); }) {}

CommandPrinterTarget::~CommandPrinterTarget() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // Joined before FinishJob, which may then touch job_ without the lock.
  watcher_.join();
  try {
    FinishJob();
  } catch (const Failure&) {
  } catch (const ProgramInterrupted&) {
  }
}

std::uint8_t CommandPrinterTarget::Status() {
  return ::access("/bin/sh", X_OK) == 0 ? kPrinterReady : kPrinterUnusable;
}

void CommandPrinterTarget::FinishJob() {
  FinishAndRelease(job_, wait_);
}

void CommandPrinterTarget::Write(std::string_view bytes) {
  std::unique_lock lock(mutex_);
  // The watcher has closed this job's input. Its failure, if any, is thrown here, before any of
  // the new bytes are written.
  if (job_ && !job_->Taking()) FinishJob();
  if (!job_) job_.emplace(std::vector<std::string>{"/bin/sh", "-c", command_});
  try {
    job_->Write(bytes, wait_);
  } catch (...) {
    job_.reset();  // the command is stopped; the next write starts it again
    throw;
  }
  lastOutput_ = std::chrono::steady_clock::now();
  lock.unlock();
  wake_.notify_all();
}

void CommandPrinterTarget::EndJob() {
  std::lock_guard lock(mutex_);
  FinishJob();
}

void CommandPrinterTarget::WatchForIdle() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (!job_ || !job_->Taking()) {
      wake_.wait(lock);
    } else if (std::chrono::steady_clock::now() >= lastOutput_ + idle_) {
      job_->EndInput();  // the command runs its job; its end is waited for by the next call
    } else {
      // Output that comes meanwhile moves the deadline: with an idle time of 2 s and writes at 0 s
      // and 1.5 s, the input is closed at 3.5 s.
      wake_.wait_until(lock, lastOutput_ + idle_);
    }
  }
}

}  // namespace quillmark
