#include "platform/terminal/command_processor.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/machine/environment.h"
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

// What the child is started with beyond its arguments: its environment, and the descriptor
// it keeps open for its start-up text (-1 for none).
struct ChildSetting {
  std::vector<std::string> environment;
  int keptFd = -1;
};

std::vector<char*> Pointers(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// Only calls that are safe between fork and exec here.
[[noreturn]] void StartChild(const std::vector<char*>& argv, const std::vector<char*>& envp,
                             int keptFd, int reportFd) {
  if (keptFd >= 0) ::fcntl(keptFd, F_SETFD, 0);
  ::execvpe(argv[0], argv.data(), envp.data());
  const int error = errno;
  // Should this fail, the parent sees a command processor that ran and failed.
  WriteAll(reportFd, std::string_view(reinterpret_cast<const char*>(&error), sizeof error));
  _exit(127);
}

void Spawn(const std::vector<std::string>& arguments, const ChildSetting& setting) {
  // Built before the fork: the child only execs.
  const std::vector<char*> argv = Pointers(arguments);
  const std::vector<char*> envp = Pointers(setting.environment);
  // The child reports a failed start through a pipe that a successful exec closes.
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) throw Failure(DosError::PathFileAccessError);
  HostFd reportRead(fds[0]);
  HostFd reportWrite(fds[1]);

  const pid_t child = ::fork();
  if (child < 0) throw Failure(DosError::PathFileAccessError);
  if (child == 0) StartChild(argv, envp, setting.keptFd, reportWrite.get());
  reportWrite.Close();  // only the child holds the write end now

  // Ctrl+C and Ctrl+\ belong to the command while it runs.
  const IgnoredSignal interrupt(SIGINT);
  const IgnoredSignal quit(SIGQUIT);
  int error = 0;
  const ssize_t n =
      RetryInterrupted([&] { return ::read(reportRead.get(), &error, sizeof error); });
  int status;
  RetryInterrupted([&] { return ::waitpid(child, &status, 0); });
  if (n == static_cast<ssize_t>(sizeof error))
    throw Failure(error == ENOENT ? DosError::FileNotFound : DosError::PathFileAccessError);
}

// The environment with ENV set to `value`.
std::vector<std::string> WithEnv(std::vector<std::string> environment, const std::string& value) {
  std::erase_if(environment, [](const std::string& entry) { return entry.starts_with("ENV="); });
  environment.push_back("ENV=" + value);
  return environment;
}

enum class ShellKind { Bash, Posix, Other };

ShellKind KindOf(std::string_view shell) {
  const std::string_view name = shell.substr(shell.rfind('/') + 1);
  if (name == "bash") return ShellKind::Bash;
  for (const char* posix : {"sh", "dash", "ash", "ksh", "mksh"}) {
    if (name == posix) return ShellKind::Posix;
  }
  return ShellKind::Other;
}

// A text in single quotes, as a shell reads it back unchanged.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The words the screens ask for end the shell; then the descriptor the text came through is
// closed, so that nothing the user runs inherits it.
std::string ExitWords(int startUpFd) {
  return "EXIT() { exit \"$@\"; }\n"
         "Exit() { exit \"$@\"; }\n"
         "exec " +
         std::to_string(startUpFd) + "<&-\n";
}

}  // namespace

CommandProcessorStart CommandProcessorFor(std::string_view shell, const std::string& commandLine,
                                          int startUpFd,
                                          const std::optional<std::string>& userEnv) {
  const std::string program = shell.empty() ? "/bin/sh" : std::string(shell);
  if (!commandLine.empty()) return {{program, "-c", Cp437ToUtf8(commandLine)}, {}, {}};
  const std::string startUpFile = "/dev/fd/" + std::to_string(startUpFd);
  switch (KindOf(program)) {
    case ShellKind::Bash:
      return {{program, "--rcfile", startUpFile, "-i"},
              "[ -r ~/.bashrc ] && . ~/.bashrc\n" + ExitWords(startUpFd),
              {}};
    case ShellKind::Posix: {
      const std::string giveBack = userEnv ? "ENV=" + Quoted(*userEnv) + "\n" : "unset ENV\n";
      return {
          {program, "-i"},
          giveBack + "[ -n \"${ENV-}\" ] && [ -r \"$ENV\" ] && . \"$ENV\"\n" + ExitWords(startUpFd),
          startUpFile};
    }
    case ShellKind::Other:
      break;
  }
  return {{program}, {}, {}};
}

void RunCommandProcessor(std::string_view shell, const std::string& commandLine,
                         const std::optional<std::string>& userEnv) {
  // The start-up text waits in a pipe, which it fits many times over, for the shell to read.
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) throw Failure(DosError::PathFileAccessError);
  HostFd startUpRead(fds[0]);
  HostFd startUpWrite(fds[1]);
  const CommandProcessorStart start =
      CommandProcessorFor(shell, commandLine, startUpRead.get(), userEnv);
  WriteAll(startUpWrite.get(), start.startUp);
  startUpWrite.Close();
  ChildSetting setting{ProcessEnvironment(), start.startUp.empty() ? -1 : startUpRead.get()};
  if (start.env) setting.environment = WithEnv(std::move(setting.environment), *start.env);
  Spawn(start.arguments, setting);
}

}  // namespace quillmark
