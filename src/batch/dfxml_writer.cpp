#include "batch/dfxml_writer.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/tool_errors.h"
#include "platform/machine/program_directory.h"

namespace quillmark {
namespace {

constexpr char kHelper[] = "quillmark-dfxml";
// How the child ends when the helper cannot be started, as a shell ends for a missing command.
constexpr int kNotRun = 127;

// The arguments as execv takes them; they must outlive the call.
std::vector<char*> Argv(std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  return argv;
}

[[noreturn]] void NotRun(const std::string& helper, const std::string& why) {
  throw ToolError{"cannot run " + helper + ": " + why};
}

}  // namespace

std::vector<std::string> DfxmlWriterArguments(const std::string& tool,
                                              const std::string& commandLine, bool hashDevices,
                                              const std::vector<std::string>& disks) {
  std::vector<std::string> arguments{HelperProgram(kHelper), "--tool", tool, "--command-line",
                                     commandLine};
  if (hashDevices) arguments.push_back("--hash");
  arguments.push_back("--");
  arguments.insert(arguments.end(), disks.begin(), disks.end());
  return arguments;
}

int RunDfxmlWriter(const std::vector<std::string>& arguments, int output) {
  std::vector<std::string> words = arguments;
  std::vector<char*> argv = Argv(words);
  std::fflush(stdout);
  const pid_t child = ::fork();
  if (child < 0) NotRun(arguments.front(), std::strerror(errno));
  if (child == 0) {
    if (::dup2(output, STDOUT_FILENO) < 0) ::_exit(kNotRun);
    ::execv(argv[0], argv.data());
    ::_exit(kNotRun);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) NotRun(arguments.front(), std::strerror(errno));
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == kNotRun) {
    NotRun(arguments.front(), "it is missing or cannot be started");
  }
  if (!WIFEXITED(status)) {
    throw ToolError{arguments.front() + " died of signal " + std::to_string(WTERMSIG(status))};
  }
  return WEXITSTATUS(status);
}

void BecomeDfxmlWriter(const std::vector<std::string>& arguments) {
  std::vector<std::string> words = arguments;
  std::vector<char*> argv = Argv(words);
  std::fflush(stdout);
  ::execv(argv[0], argv.data());
  NotRun(arguments.front(), std::strerror(errno));
}

}  // namespace quillmark
