/*
 * Runs one child program, feeds it a job through a pipe or a given file, and finds out how it
 * ended. The constructor prepares the descriptors and starts the program, Write feeds it, Wait
 * closes the input and reaps it, and Finish judges the result. The descriptor in exit_ lets the
 * waits notice the program's end by polling. Once reaped_ is set the pid is given back to the
 * system and must not be signalled again.
 */
#include "platform/printer/print_process.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <tuple>
#include <utility>

#include "platform/machine/failure.h"
#include "platform/machine/host_fd.h"
#include "platform/machine/start_program.h"

namespace quillmark {
namespace {

// How much of a program's errors is read for its reason: its last line is in there.
constexpr std::size_t kErrorsRead = 4096;

void Reap(pid_t pid, int* status) {
  RetryInterrupted([&] { return ::waitpid(pid, status, 0); });
}

// A descriptor that becomes readable when the process ends. (Called through syscall: the C
// library's own header for it declares no C linkage.)
HostFd ProcessDescriptor(pid_t pid) {
  return HostFd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
}

pid_t Spawn(const std::vector<std::string>& arguments, int input, int output, int errors) {
  const StartedProgram started = StartProgram(arguments, {input, output, errors}, true);
  if (started.error != 0)
    throw Failure(DosError::DeviceFault, arguments.front(),
                  arguments.front() + " cannot be run: " + std::strerror(started.error));
  return started.pid;
}

// The last line of `text` that holds more than blanks, without its end.
std::string LastLine(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
  // The end is trimmed already, so "busy\nno queue\n" gives "no queue", and a text of one line is
  // returned whole.
  const std::size_t start = text.rfind('\n');
  return std::string(start == std::string_view::npos ? text : text.substr(start + 1));
}

std::string ExitText(int status) {
  if (status == PrintProcess::kKilled) return "was killed";
  return "exited with status " + std::to_string(status);
}

// A pipe's two ends, closed on exec: {reading, writing}.
std::pair<HostFd, HostFd> Pipe() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) throw Failure(DosError::DeviceFault);
  return {HostFd(ends[0]), HostFd(ends[1])};
}

}  // namespace

PrintProcess::PrintProcess(const std::vector<std::string>& arguments, Output output, HostFd input) {
  if (input) {
    unread_ = std::move(input);
  } else {
    // As our own reading end stays open, writing to the pipe does not fail when the program goes
    // away. That is why Write has to watch exit_ as well.
    std::tie(unread_, input_) = Pipe();
  }
  // A memory file rather than a pipe: the program can write errors at any length without blocking,
  // though nobody reads them until it has failed.
  errors_ = HostFd(::memfd_create("print-process-errors", MFD_CLOEXEC));
  if (!errors_) throw Failure(DosError::DeviceFault, arguments.front(), std::strerror(errno));
  HostFd answer;
  // Our copy of the writing end closes when the constructor returns. Were it kept, ReadAnswer
  // would never see the end of the pipe.
  if (output == Output::Kept) std::tie(output_, answer) = Pipe();
  pid_ = Spawn(arguments, unread_.get(), answer ? answer.get() : kNullStream, errors_.get());
  if (!input_) unread_.Close();  // the program's own input, of which we count nothing
  exit_ = ProcessDescriptor(pid_);
  // Only the ends we use become non-blocking. unread_ is left alone, because the program's
  // standard input shares its flags.
  if (!exit_ || (input_ && ::fcntl(input_.get(), F_SETFL, O_NONBLOCK) != 0) ||
      (output_ && ::fcntl(output_.get(), F_SETFL, O_NONBLOCK) != 0)) {
    ::kill(-pid_, SIGKILL);
    // The destructor does not run for a constructor that throws, so the child is reaped here.
    Reap(pid_, nullptr);
    throw Failure(DosError::DeviceFault);
  }
}

PrintProcess::~PrintProcess() {
  // After reaping, the number may belong to another process group, which the kill would hit.
  if (reaped_) return;
  ::kill(-pid_, SIGKILL);
  Reap(pid_, nullptr);
}

bool PrintProcess::Ended() const {
  pollfd exit{exit_.get(), POLLIN, 0};
  return ::poll(&exit, 1, 0) > 0;
}

void PrintProcess::Write(std::string_view bytes, const PrinterWait& wait) {
  // A program that has ended takes nothing more, though the pipe may still have room.
  try {
    if (!Ended()) return WriteWithin(input_.get(), bytes, wait, exit_.get());
  } catch (const Failure&) {
    // A failure while the program still runs is passed on as it is. If the program has ended, its
    // exit status and last error line explain more, so control falls through to the throw below.
    if (!Ended()) throw;
  }
  throw Failure(DosError::DeviceFault, {},
                "ended before it took the whole job: " + FailureReason(Wait(wait)));
}

int PrintProcess::Wait(const PrinterWait& wait) {
  // Gives the program its end of file; one that reads to the end of its input would otherwise
  // never finish.
  input_.Close();
  pollfd exit{exit_.get(), POLLIN, 0};
  if (!PollWithin({&exit, 1}, wait))
    throw Failure(DosError::DeviceFault, {}, "did not end within " + WaitedInVain(wait));
  // A child can be reaped only once, so a later call returns the status stored here.
  if (!reaped_) {
    int status = 0;
    Reap(pid_, &status);
    reaped_ = true;
    exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : kKilled;
  }
  return exitStatus_;
}

void PrintProcess::Finish(const PrinterWait& wait) {
  const int status = Wait(wait);
  if (status != 0) throw Failure(DosError::DeviceFault, {}, FailureReason(status));
  int unread = 0;
  // Exit status 0 alone does not prove that the job was taken: bytes still in the pipe were never
  // read. For a job given as a file unread_ is closed, and the check is skipped.
  if (unread_ && (::ioctl(unread_.get(), FIONREAD, &unread) != 0 || unread > 0)) {
    throw Failure(DosError::DeviceFault, {},
                  "stopped reading with " + std::to_string(unread) + " bytes of the job unread");
  }
}

std::string PrintProcess::FailureReason(int status) {
  std::string errors(kErrorsRead, '\0');
  // Reads from offset 0 explicitly, since the position shared with the program stands where its
  // writing stopped.
  const ssize_t got = ::pread(errors_.get(), errors.data(), errors.size(), 0);
  errors.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  std::string line = LastLine(errors);
  return line.empty() ? ExitText(status) : ExitText(status) + ": " + line;
}

bool PrintProcess::ReadAnswer() {
  char buffer[512];
  for (;;) {
    const ssize_t got =
        RetryInterrupted([&] { return ::read(output_.get(), buffer, sizeof buffer); });
    if (got == 0) return false;
    // EAGAIN means the pipe is empty but still open; any other error is treated as its end.
    if (got < 0) return errno == EAGAIN;
    answer_.append(buffer, static_cast<std::size_t>(got));
  }
}

std::optional<std::string> PrintProcess::NextLine(const PrinterWait& wait) {
  pollfd watched[] = {{output_.get(), POLLIN, 0}, {exit_.get(), POLLIN, 0}};
  for (bool ended = false;;) {
    const bool open = ReadAnswer();
    // With "a\nb" collected, this returns "a" and keeps "b" for the next call or for Answer.
    if (const std::size_t end = answer_.find('\n'); end != std::string::npos) {
      std::string line = answer_.substr(0, end);
      answer_.erase(0, end + 1);
      return line;
    }
    // The test of ended is needed besides the end of the pipe, as a process the program started
    // may still hold the pipe open.
    if (!open || ended) return std::nullopt;
    if (!PollWithin(watched, wait)) throw Failure(DosError::DeviceFault);
    ended = (watched[1].revents & POLLIN) != 0;  // what it wrote before that is read once more
  }
}

std::string PrintProcess::Answer() {
  if (output_) ReadAnswer();
  return std::exchange(answer_, {});
}

void FinishAndRelease(std::optional<PrintProcess>& job, const PrinterWait& wait) {
  if (!job) return;
  try {
    job->Finish(wait);
  } catch (...) {
    // Dropping the run kills it if Wait gave up on it, and leaves the caller free to start
    // another.
    job.reset();
    throw;
  }
  job.reset();
}

}  // namespace quillmark
