/*
 * Runs the render tool as a separate process and turns its exit status and its output into job
 * options, a sheet check or a Failure. RenderOnTool keeps the job in a memory file, builds the
 * command line from the options, waits, and reads the job options only after a status of 0.
 * CheckSheetOnTool asks a short question the same way, but reports a Failure as a problem text
 * instead of throwing it. PortExitStatus and PortFailureOfExit are the two directions of one
 * mapping and must change together.
 */
#include "platform/printer/render_tool.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <vector>

#include "platform/machine/environment.h"
#include "platform/machine/failure.h"
#include "platform/machine/host_fd.h"
#include "platform/machine/program_directory.h"
#include "platform/printer/print_process.h"
#include "platform/text/decimal_number.h"

namespace quillmark {
namespace {

constexpr char kToolName[] = "quillmark-render";
// Longer than any job takes to draw.
constexpr std::chrono::hours kRenderDeadline{24};
// Longer than reading gLabels' whole template database takes.
constexpr std::chrono::seconds kCheckDeadline{30};

std::string NumberText(double number) {
  return DecimalText(number);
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
  // Each option and its value are separate elements, so a blank in a file name needs no quoting.
  // The first element is the tool itself.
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
  // Here and for the stock, 0 means not set, and the option is left out.
  if (options.dpi != 0) arguments.insert(arguments.end(), {"--dpi", std::to_string(options.dpi)});
  if (options.stock != 0) {
    arguments.insert(arguments.end(), {"--stock", std::to_string(options.stock)});
  }
  if (options.skipBlank) arguments.push_back("--skip-blank");
  // A stock chosen in the options overrides those of the jobs, so --jobs is sent only without one,
  // and only when some job names a stock. The list then holds the jobs of stock 0 too, since the
  // lengths are what divide the stream into jobs.
  const bool jobStocks =
      std::ranges::any_of(options.jobs, [](const PortJob& job) { return job.stock != 0; });
  if (options.stock == 0 && jobStocks) {
    arguments.insert(arguments.end(), {"--jobs", JobsText(options.jobs)});
  }
  // Start, offset, scale and rotation go along only with a sheet. The offset is joined by a comma
  // in plain inches, the "X,Y" form that TakeOffset reads.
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
  // Writing leaves the file position at the end, where the tool would read nothing, so it is moved
  // back to 0. An empty HostFd tells the caller that a step failed.
  if (!file || WriteAll(file.get(), stream) != 0 || ::lseek(file.get(), 0, SEEK_SET) != 0) {
    return HostFd();
  }
  return file;
}

// "media=na_letter_8.5x11in" lines, as the port mode names job options.
JobOptions JobOptionsOf(const std::string& output) {
  JobOptions options;
  std::size_t at = 0;
  while (at < output.size()) {
    // Without a final newline, find gives npos and the end becomes the size of the output; `at`
    // then passes it and the loop stops.
    const std::size_t end = std::min(output.find('\n', at), output.size());
    const std::string line = output.substr(at, end - at);
    const std::size_t equals = line.find('=');
    // Lines without a name before '=' are skipped. Only the first '=' divides, so a value may hold
    // others.
    if (equals != std::string::npos && equals > 0)
      options.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    at = end + 1;
  }
  return options;
}

}  // namespace

std::string RenderToolBeside() {
  // ProgramDirectory ends in "/", so the name can follow directly.
  return ProgramDirectory() + kToolName;
}

std::string RenderToolFor(const std::vector<std::string>& environment) {
  return EnvironmentValue(environment, "QM4_RENDER").value_or(RenderToolBeside());
}

JobOptions RenderOnTool(const std::string& tool, std::string_view stream,
                        const RenderOptions& options, const std::string& output,
                        const PrinterWait& wait) {
  HostFd input = StreamFile(stream);
  if (!input) throw Failure(DosError::DeviceFault, output, "the job cannot be kept for the tool");
  // The output is kept because Answer returns the job options from it. `input` is moved into the
  // process and must not be used afterwards.
  PrintProcess run(Arguments(tool, options, output), PrintProcess::Output::Kept, std::move(input));
  // The tool ends by itself, however long a job takes to draw: only a signal ends the wait.
  const int status = run.Wait({kRenderDeadline, wait.checkInterruption});
  if (status == 0) return JobOptionsOf(run.Answer());
  throw Failure(PortFailureOfExit(status), output, run.FailureReason(status));
}

JobOptions DocumentJobOptions(const RenderOptions& options, const SheetTemplate* sheet) {
  if (sheet == nullptr) {
    if (options.paper == Paper::Continuous) return {};  // as long as each job
    // The name can be empty because these sizes are letter's or A4's, and MediaName answers with
    // their standard names before it looks at the name.
    return {{"media", MediaName("", PaperWidth(options.paper), PaperHeight(options.paper))}};
  }
  return {{"media", MediaName(sheet->name, sheet->paperWidth, sheet->paperHeight)}};
}

SheetCheck CheckSheetOnTool(const std::string& tool, const std::string& name) {
  // One text serves three cases: a status other than 0, an answer in neither form, and a Failure
  // caught below.
  const std::string unknown =
      tool + " cannot say whether there is a sheet template called '" + name + "'";
  try {
    // The input is an empty file, so a tool that reads it meets the end at once.
    PrintProcess run({tool, "--check-sheet", name}, PrintProcess::Output::Kept, StreamFile(""));
    if (run.Wait({kCheckDeadline, [] {}}) != 0) return {0, unknown};
    const std::string answer = run.Answer();
    const std::string line = answer.substr(0, answer.find('\n'));
    int cells = 0;
    if (line.starts_with("cells ")) {
      // 6 is the length of "cells ", as 8 below is that of "problem ". "cells 30" gives 30, while
      // "cells 0" or a word in place of the number ends in the `unknown` answer.
      const auto [end, error] = std::from_chars(line.data() + 6, line.data() + line.size(), cells);
      if (error == std::errc() && cells > 0) return {cells, {}};
    }
    if (line.starts_with("problem ")) return {0, line.substr(8)};
  } catch (const Failure&) {
  }
  return {0, unknown};
}

int PortExitStatus(const Failure& failure) {
  return ErrorNumber(failure.error() == DosError::DeviceIoError ? DosError::DeviceIoError
                                                                : DosError::DeviceFault);
}

DosError PortFailureOfExit(int status) {
  // Statuses that PortExitStatus does not produce are taken as a device fault as well.
  return status == ErrorNumber(DosError::DeviceIoError) ? DosError::DeviceIoError
                                                        : DosError::DeviceFault;
}

}  // namespace quillmark
