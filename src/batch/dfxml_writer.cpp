/*
 * Builds the command line of the DFXML helper and starts it in one of two ways: as a child whose
 * exit status comes back to the caller, or in place of this process. The child can report a failed
 * start only through its exit status, so the parent turns the status kept for that into a
 * ToolError and hands other exit statuses on.
 */
#include "batch/dfxml_writer.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "batch/become_helper.h"
#include "cli/tool_errors.h"
#include "platform/machine/host_fd.h"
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
  std::vector<std::string> arguments{"--tool", tool, "--command-line", commandLine};
  if (hashDevices) arguments.push_back("--hash");
  // Ends the options, so a disk whose name starts with a dash is not taken for one.
  arguments.push_back("--");
  arguments.insert(arguments.end(), disks.begin(), disks.end());
  return arguments;
}

int RunDfxmlWriter(const std::vector<std::string>& arguments, int output) {
  std::vector<std::string> words{HelperProgram(kHelper)};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv = Argv(words);
  // Written out before the fork, so that earlier text stays ahead of the helper's when both go to
  // one place.
  std::fflush(stdout);
  const pid_t child = ::fork();
  if (child < 0) NotRun(words.front(), std::strerror(errno));
  if (child == 0) {
    // _exit leaves the parent's copied stdio buffers unwritten and its exit handlers unrun.
    if (::dup2(output, STDOUT_FILENO) < 0) ::_exit(kNotRun);
    ::execv(argv[0], argv.data());
    ::_exit(kNotRun);
  }
  int status = 0;
  if (RetryInterrupted([&] { return ::waitpid(child, &status, 0); }) < 0) {
    NotRun(words.front(), std::strerror(errno));
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == kNotRun) {
    NotRun(words.front(), "it is missing or cannot be started");
  }
  if (!WIFEXITED(status)) {
    throw ToolError{words.front() + " died of signal " + std::to_string(WTERMSIG(status))};
  }
  return WEXITSTATUS(status);
}

void BecomeDfxmlWriter(const std::vector<std::string>& arguments) {
  BecomeHelper(kHelper, arguments);
}

}  // namespace quillmark
