#include "platform/terminal/command_processor.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/machine/failure.h"
#include "platform/machine/host_fd.h"
#include "platform/text/cp437.h"

namespace quillmark {
namespace {

// Ignores a signal in this process for the scope's life.
class IgnoredSignal {
 public:
  explicit IgnoredSignal(int signal) : signal_(signal) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(signal_, &ignore, &previous_);
  }
  ~IgnoredSignal() { ::sigaction(signal_, &previous_, nullptr); }

 private:
  int signal_;
  struct sigaction previous_;
};

[[noreturn]] void StartChild(const std::vector<std::string>& arguments, int reportFd) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  ::execvp(argv[0], argv.data());
  const int error = errno;
  // Should this fail, the parent sees a command processor that ran and failed.
  WriteAll(reportFd, std::string_view(reinterpret_cast<const char*>(&error), sizeof error));
  _exit(127);
}

}  // namespace

std::vector<std::string> CommandProcessorArguments(std::string_view shell,
                                                   const std::string& commandLine) {
  std::string program = shell.empty() ? "/bin/sh" : std::string(shell);
  if (commandLine.empty()) return {program};
  return {program, "-c", Cp437ToUtf8(commandLine)};
}

void RunAndWait(const std::vector<std::string>& arguments) {
  // The child reports a failed start through a pipe that a successful exec closes.
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) throw Failure(DosError::PathFileAccessError);
  HostFd reportRead(fds[0]);
  HostFd reportWrite(fds[1]);

  const pid_t child = ::fork();
  if (child < 0) throw Failure(DosError::PathFileAccessError);
  if (child == 0) StartChild(arguments, reportWrite.get());
  reportWrite.Close();  // only the child holds the write end now

  // Ctrl+C and Ctrl+\ belong to the command while it runs.
  const IgnoredSignal interrupt(SIGINT);
  const IgnoredSignal quit(SIGQUIT);
  int error = 0;
  ssize_t n;
  while ((n = ::read(reportRead.get(), &error, sizeof error)) < 0 && errno == EINTR) {
  }
  int status;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (n == static_cast<ssize_t>(sizeof error))
    throw Failure(error == ENOENT ? DosError::FileNotFound : DosError::PathFileAccessError);
}

}  // namespace quillmark
