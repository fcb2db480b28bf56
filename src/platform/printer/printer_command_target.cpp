#include "platform/printer/printer_command_target.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/machine/control_flow.h"
#include "platform/machine/failure.h"

extern char** environ;

namespace quillmark {
namespace {

void Reap(pid_t pid, int* status) {
  while (::waitpid(pid, status, 0) < 0 && errno == EINTR) {
  }
}

// A descriptor that becomes readable when the process ends. (Called through syscall: the C
// library's own header for it declares no C linkage.)
HostFd ProcessDescriptor(pid_t pid) {
  return HostFd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
}

pid_t Spawn(const std::string& command, int input) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // The command gets SIGPIPE back as usual, and a process group of its own, so that a
  // command waited for in vain is ended with everything it started.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
  pid_t pid = 0;
  const int error = ::posix_spawn(&pid, "/bin/sh", &actions, &attributes,
                                  const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) throw Failure(DosError::DeviceFault);
  return pid;
}

}  // namespace

CommandPrinterTarget::Run::Run(const std::string& command) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) throw Failure(DosError::DeviceFault);
  unread_ = HostFd(ends[0]);
  input_ = HostFd(ends[1]);
  pid_ = Spawn(command, unread_.get());
  exit_ = ProcessDescriptor(pid_);
  if (!exit_ || ::fcntl(input_.get(), F_SETFL, O_NONBLOCK) != 0) {
    ::kill(-pid_, SIGKILL);
    Reap(pid_, nullptr);
    throw Failure(DosError::DeviceFault);
  }
}

CommandPrinterTarget::Run::~Run() {
  if (reaped_) return;
  ::kill(-pid_, SIGKILL);
  Reap(pid_, nullptr);
}

bool CommandPrinterTarget::Run::Ended() const {
  pollfd exit{exit_.get(), POLLIN, 0};
  return ::poll(&exit, 1, 0) > 0;
}

void CommandPrinterTarget::Run::Write(std::string_view bytes, const PrinterWait& wait) {
  // A command that has ended takes nothing more, though the pipe may still have room.
  if (Ended()) throw Failure(DosError::DeviceFault);
  WriteWithin(input_.get(), bytes, wait, exit_.get());
}

void CommandPrinterTarget::Run::Finish(const PrinterWait& wait) {
  input_.Close();
  pollfd exit{exit_.get(), POLLIN, 0};
  if (!PollWithin({&exit, 1}, wait)) throw Failure(DosError::DeviceFault);
  int status = 0;
  Reap(pid_, &status);
  reaped_ = true;
  int unread = 0;
  if (::ioctl(unread_.get(), FIONREAD, &unread) != 0 || unread > 0 || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    throw Failure(DosError::DeviceFault);
}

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
  if (!job_) return;
  try {
    job_->Finish(wait_);
  } catch (...) {
    job_.reset();
    throw;
  }
  job_.reset();
}

void CommandPrinterTarget::Write(std::string_view bytes) {
  std::unique_lock lock(mutex_);
  if (job_ && !job_->Taking()) FinishJob();
  if (!job_) job_.emplace(command_);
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
      wake_.wait_until(lock, lastOutput_ + idle_);
    }
  }
}

}  // namespace quillmark
