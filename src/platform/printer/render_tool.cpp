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
                                        NumberText(options.leftMargin)};
  if (options.dpi != 0) arguments.insert(arguments.end(), {"--dpi", std::to_string(options.dpi)});
  if (options.stock != 0) {
    arguments.insert(arguments.end(), {"--stock", std::to_string(options.stock)});
  }
  const bool jobStocks =
      std::ranges::any_of(options.jobs, [](const PortJob& job) { return job.stock != 0; });
  if (options.stock == 0 && jobStocks) {
    arguments.insert(arguments.end(), {"--jobs", JobsText(options.jobs)});
  }
  if (!options.sheet.empty()) {
    arguments.insert(
        arguments.end(),
        {"--sheet", options.sheet, "--start", std::to_string(options.start), "--offset",
         NumberText(options.offsetX) + "," + NumberText(options.offsetY), "--scale",
         NumberText(options.scale), "--rotation", NumberText(options.rotation)});
  }
  if (!options.printer.empty()) arguments.insert(arguments.end(), {"--printer", options.printer});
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

// A run's exit status, or kNotRun when it could not be started or was killed.
struct ToolRun {
  int status = kNotRun;
  std::string output;
};

// The tool run on `input`, its standard output kept in a memory file of its own.
ToolRun RunTool(const std::vector<std::string>& arguments, const HostFd& input) {
  const HostFd output(::memfd_create(kToolName, MFD_CLOEXEC));
  if (!output) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input.get(), 0);
  posix_spawn_file_actions_adddup2(&actions, output.get(), 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int error = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return {};
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return {};
  }
  if (!WIFEXITED(status)) return {};
  if (::lseek(output.get(), 0, SEEK_SET) != 0) return {};
  try {
    return {WEXITSTATUS(status), ReadAll(output.get(), kToolName)};
  } catch (const Failure&) {
    return {};
  }
}

// "media=na_letter_8.5x11in" lines, as the port mode names job options.
JobOptions JobOptionsOf(const std::string& output) {
  JobOptions options;
  std::size_t at = 0;
  while (at < output.size()) {
    const std::size_t end = std::min(output.find('\n', at), output.size());
    const std::string line = output.substr(at, end - at);
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos && equals > 0)
      options.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    at = end + 1;
  }
  return options;
}

}  // namespace

std::string RenderToolBeside() {
  return ProgramDirectory() + kToolName;
}

JobOptions RenderOnTool(const std::string& tool, std::string_view stream,
                        const RenderOptions& options, const std::string& output) {
  const HostFd input = StreamFile(stream);
  const ToolRun run = input ? RunTool(Arguments(tool, options, output), input) : ToolRun{};
  if (run.status == 0) return JobOptionsOf(run.output);
  throw Failure(PortFailureOfExit(run.status), output);
}

JobOptions DocumentJobOptions(const RenderOptions& options, const SheetTemplate* sheet) {
  if (sheet == nullptr) {
    if (options.paper == Paper::Continuous) return {};  // as long as each job
    return {{"media", MediaName("", PaperWidth(options.paper), PaperHeight(options.paper))}};
  }
  return {{"media", MediaName(sheet->name, sheet->paperWidth, sheet->paperHeight)}};
}

SheetCheck CheckSheetOnTool(const std::string& tool, const std::string& name) {
  const HostFd input = StreamFile("");
  const ToolRun run = input ? RunTool({tool, "--check-sheet", name}, input) : ToolRun{};
  const std::string line = run.output.substr(0, run.output.find('\n'));
  if (run.status == 0 && line.starts_with("cells ")) {
    int cells = 0;
    const auto [end, error] = std::from_chars(line.data() + 6, line.data() + line.size(), cells);
    if (error == std::errc() && cells > 0) return {cells, {}};
  }
  if (run.status == 0 && line.starts_with("problem ")) return {0, line.substr(8)};
  return {0, tool + " cannot say whether there is a sheet template called '" + name + "'"};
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
