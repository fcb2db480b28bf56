#include "platform/printer/render_tool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <vector>

#include "platform/machine/failure.h"
#include "platform/machine/host_fd.h"
#include "platform/machine/program_directory.h"

extern char** environ;

namespace quillmark {
namespace {

constexpr char kToolName[] = "quillmark-render";
constexpr int kNotRun = -1;

std::string NumberText(double number) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, number);
  return std::string(text, end);  // the shortest text that reads back as the same number
}

// "3:1520,0:12": the stock and the length of each job, as --jobs takes them.
std::string JobsText(const std::vector<PortJob>& jobs) {
  std::string text;
  for (const PortJob& job : jobs) {
    if (!text.empty()) text += ',';
    text += std::to_string(job.stock) + ":" + std::to_string(job.bytes);
  }
  return text;
}

std::vector<std::string> Arguments(const std::string& tool, const RenderOptions& options,
                                   const std::string& output) {
  std::vector<std::string> arguments = {tool,
                                        "--port",
                                        std::string(FormatName(options.format)),
                                        "-o",
                                        output,
                                        "--paper",
                                        std::string(PaperName(options.paper)),
                                        "--pins",
                                        std::to_string(options.pins),
                                        "--margin",
                                        NumberText(options.leftMargin),
                                        "--dpi",
                                        std::to_string(options.dpi)};
  if (options.stock != 0) {
    arguments.insert(arguments.end(), {"--stock", std::to_string(options.stock)});
  }
  const bool jobStocks =
      std::ranges::any_of(options.jobs, [](const PortJob& job) { return job.stock != 0; });
  if (options.stock == 0 && jobStocks) {
    arguments.insert(arguments.end(), {"--jobs", JobsText(options.jobs)});
  }
  if (!options.sheet.empty()) {
    arguments.insert(arguments.end(),
                     {"--sheet", options.sheet, "--start", std::to_string(options.start),
                      "--offset", NumberText(options.offsetX) + "," + NumberText(options.offsetY),
                      "--scale", NumberText(options.scale)});
  }
  return arguments;
}

// The stream in an anonymous memory file, read from its start: the tool's standard input,
// which it may take at its own pace without a pipe to keep fed.
HostFd StreamFile(std::string_view stream) {
  HostFd file(::memfd_create(kToolName, MFD_CLOEXEC));
  if (!file || WriteAll(file.get(), stream) != 0 || ::lseek(file.get(), 0, SEEK_SET) != 0) {
    return HostFd();
  }
  return file;
}

// The tool's exit status, or kNotRun when it could not be started or was killed.
int RunTool(const std::vector<std::string>& arguments, const HostFd& input) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input.get(), 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int error = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return kNotRun;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return kNotRun;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : kNotRun;
}

}  // namespace

std::string RenderToolBeside() {
  return ProgramDirectory() + kToolName;
}

void RenderOnTool(const std::string& tool, std::string_view stream, const RenderOptions& options,
                  const std::string& output) {
  const HostFd input = StreamFile(stream);
  const int status = input ? RunTool(Arguments(tool, options, output), input) : kNotRun;
  if (status == 0) return;
  throw Failure(PortFailureOfExit(status), output);
}

int PortExitStatus(const Failure& failure) {
  return ErrorNumber(failure.error() == DosError::DeviceIoError ? DosError::DeviceIoError
                                                                : DosError::DeviceFault);
}

DosError PortFailureOfExit(int status) {
  return status == ErrorNumber(DosError::DeviceIoError) ? DosError::DeviceIoError
                                                        : DosError::DeviceFault;
}

}  // namespace quillmark
