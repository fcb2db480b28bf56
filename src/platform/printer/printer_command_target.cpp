#include "platform/printer/printer_command_target.h"

#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/machine/failure.h"
#include "platform/printer/printer_file_target.h"

extern char** environ;

namespace quillmark {
namespace {

// Writes to the command's pipe with SIGPIPE held back in this thread, and takes back the
// signal a closed pipe raised: the write then simply fails (EPIPE, a device fault), and the
// signal's disposition stays what it was for the rest of the program and for the command
// processor it starts.
void WriteHoldingSigpipe(int fd, std::string_view bytes) {
  sigset_t pipe, saved, pending;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, &saved);
  sigpending(&pending);
  const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;
  try {
    WriteToPrinter(fd, bytes);
  } catch (const Failure&) {
    const timespec now{0, 0};
    if (!alreadyPending) sigtimedwait(&pipe, nullptr, &now);
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    throw;
  }
  pthread_sigmask(SIG_SETMASK, &saved, nullptr);
}

}  // namespace

CommandPrinterTarget::CommandPrinterTarget(std::string command, std::chrono::milliseconds idle)
    : command_(std::move(command)), idle_(idle), watcher_([this] { WatchForIdle(); }) {}

CommandPrinterTarget::~CommandPrinterTarget() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    FinishJob();
  }
  wake_.notify_all();
  watcher_.join();
}

std::uint8_t CommandPrinterTarget::Status() {
  return ::access("/bin/sh", X_OK) == 0 ? kPrinterReady : kPrinterUnusable;
}

void CommandPrinterTarget::StartJob() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) throw Failure(DosError::DeviceFault);
  HostFd readEnd(ends[0]);
  HostFd writeEnd(ends[1]);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, readEnd.get(), 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // The command gets SIGPIPE back as usual.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  const char* argv[] = {"sh", "-c", command_.c_str(), nullptr};
  pid_t pid = 0;
  const int error = ::posix_spawn(&pid, "/bin/sh", &actions, &attributes,
                                  const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) throw Failure(DosError::DeviceFault);
  job_ = Job{std::move(writeEnd), pid};
}

void CommandPrinterTarget::FinishJob() {
  if (!job_) return;
  job_->input.Close();
  int status = 0;
  while (::waitpid(job_->pid, &status, 0) < 0 && errno == EINTR) {
  }
  job_.reset();
}

void CommandPrinterTarget::Write(std::string_view bytes) {
  std::unique_lock lock(mutex_);
  if (!job_) StartJob();
  try {
    WriteHoldingSigpipe(job_->input.get(), bytes);
  } catch (const Failure&) {
    FinishJob();  // the command is gone; the next write starts it again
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
    if (!job_) {
      wake_.wait(lock);
    } else if (std::chrono::steady_clock::now() >= lastOutput_ + idle_) {
      FinishJob();
    } else {
      wake_.wait_until(lock, lastOutput_ + idle_);
    }
  }
}

}  // namespace quillmark
