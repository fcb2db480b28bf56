#include "platform/printer/render_tool.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <vector>

#include "platform/machine/failure.h"
#include "platform/machine/host_fd.h"
#include "platform/machine/program_directory.h"
#include "platform/printer/print_process.h"

namespace quillmark {
namespace {

constexpr char kToolName[] = "quillmark-render";
// Longer than any job takes to draw.
constexpr std::chrono::hours kRenderDeadline{24};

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
  if (options.skipBlank) arguments.push_back("--skip-blank");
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

}  // namespace

std::string RenderToolBeside() {
  return ProgramDirectory() + kToolName;
}

void RenderOnTool(const std::string& tool, std::string_view stream, const RenderOptions& options,
                  const std::string& output, const PrinterWait& wait) {
  HostFd input = StreamFile(stream);
  if (!input) throw Failure(DosError::DeviceFault, output, "the job cannot be kept for the tool");
  PrintProcess run(Arguments(tool, options, output), PrintProcess::Output::Discarded,
                   std::move(input));
  // The tool ends by itself, however long a job takes to draw: only a signal ends the wait.
  const int status = run.Wait({kRenderDeadline, wait.checkInterruption});
  if (status == 0) return;
  throw Failure(PortFailureOfExit(status), output, run.FailureReason(status));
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
