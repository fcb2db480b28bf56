// quillmark-render: prints a captured printer stream (for example the LPT1.PRN of a file
// target) on the virtual dot-matrix printer, as a PDF at true size or a PNG preview.
//
// A virtual printer port of the program runs it with --port pdf|png (see
// platform/printer/render_tool.h): the stream then comes on standard input, the format is the
// one named, and the exit status is the failure number the port reports.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/environment.h"
#include "platform/machine/failure.h"
#include "platform/machine/host_fd.h"
#include "platform/machine/standard_options.h"
#include "platform/printer/render_tool.h"
#include "platform/printer/sheet_template.h"
#include "platform/printer/virtual_printer_target.h"
#include "vprinter/render_job.h"

namespace quillmark {
namespace {

constexpr const char* kUsage =
    "usage: quillmark-render IN.PRN -o OUT.pdf|OUT.png [--pins 9|24] [--paper "
    "letter|a4|continuous]\n"
    "                        [--margin INCHES] [--dpi N] [--stock 1-6]\n"
    "                        [--sheet NAME [--start N] [--offset X,Y] [--scale S]]\n"
    "       quillmark-render --sheet NAME --alignment -o OUT.pdf|OUT.png [--offset X,Y]\n"
    "                        [--scale S]\n"
    "  --sheet NAME puts each label into the next cell of the sheet template NAME, read from\n"
    "  $XDG_DATA_HOME/quillmark/sheets/NAME.sheet or the templates shipped with the program;\n"
    "  --start N skips the first N cells of the first sheet, --offset X,Y (inches, or mm as\n"
    "  in 1.5mm) moves every cell right and down, --scale S (0.9 to 1.1) draws the sheet that\n"
    "  much larger; --alignment draws every cell outlined and numbered instead.\n";

constexpr std::string_view kOptions[] = {"-o",      "--pins",   "--paper", "--margin",
                                         "--dpi",   "--port",   "--stock", "--sheet",
                                         "--start", "--offset", "--scale", "--jobs"};

struct Command {
  std::string input;
  std::string output;
  RenderOptions options;
  std::optional<SheetTemplate> sheet;
  bool port = false;  // run by a printer port: the stream on standard input
};

// Thrown for a command line that cannot be run; the text says what is wrong.
struct UsageError {
  std::string text;
};

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

OutputFormat FormatOf(const std::string& path) {
  const std::string lower = Lower(path);
  if (lower.ends_with(".pdf")) return OutputFormat::Pdf;
  if (lower.ends_with(".png")) return OutputFormat::Png;
  throw UsageError{"the output file must end in .pdf or .png: " + path};
}

Paper PaperOf(std::string_view value) {
  const std::optional<Paper> paper = PaperNamed(value);
  if (!paper)
    throw UsageError{"unknown paper '" + std::string(value) + "' (letter, a4 or continuous)"};
  return *paper;
}

template <typename T>
T NumberOf(std::string_view option, std::string_view value, T low, T high) {
  T number{};
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  if (error != std::errc() || end != value.data() + value.size() || number < low || number > high) {
    std::ostringstream text;
    text << option << " wants a number from " << low << " to " << high << ", not '" << value << "'";
    throw UsageError{text.str()};
  }
  return number;
}

// The jobs of a port's stream, "3:1520,0:12" (see platform/printer/render_tool.h).
std::vector<PortJob> JobsOf(std::string_view value) {
  constexpr std::size_t kMostBytes = std::size_t{1} << 40;
  std::vector<PortJob> jobs;
  for (;;) {
    const std::string_view job = value.substr(0, value.find(','));
    const std::size_t colon = job.find(':');
    if (colon == std::string_view::npos) throw UsageError{"--jobs wants STOCK:BYTES,..."};
    jobs.push_back({NumberOf("--jobs", job.substr(0, colon), 0, 6),
                    NumberOf("--jobs", job.substr(colon + 1), std::size_t{0}, kMostBytes)});
    if (job.size() == value.size()) return jobs;
    value.remove_prefix(job.size() + 1);
  }
}

// The template the command names, or a usage error saying what is wrong with it.
SheetTemplate SheetOf(const RenderOptions& options) {
  const SheetReading reading = FindSheetTemplate(options.sheet, SheetFolders(ProcessEnvironment()));
  if (!reading.sheet) throw UsageError{reading.problem};
  if (options.start >= reading.sheet->CellsPerSheet()) {
    throw UsageError{"--start " + std::to_string(options.start) + " is past the " +
                     std::to_string(reading.sheet->CellsPerSheet()) + " cells of " +
                     reading.sheet->name};
  }
  return *reading.sheet;
}

Command ParseCommand(const std::vector<std::string_view>& args) {
  Command command;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (!arg.starts_with("-")) {
      if (!command.input.empty()) throw UsageError{"more than one input file"};
      command.input = arg;
      continue;
    }
    if (arg == "--alignment" || arg == "--skip-blank") {
      (arg == "--alignment" ? command.options.alignment : command.options.skipBlank) = true;
      continue;
    }
    if (std::find(std::begin(kOptions), std::end(kOptions), arg) == std::end(kOptions)) {
      throw UsageError{"unknown option " + std::string(arg)};
    }
    if (i + 1 >= args.size()) throw UsageError{std::string(arg) + " wants a value"};
    const std::string_view value = args[++i];
    if (arg == "-o") {
      command.output = value;
    } else if (arg == "--pins") {
      command.options.pins = NumberOf(arg, value, 9, 24);
      if (command.options.pins != 9 && command.options.pins != 24)
        throw UsageError{"--pins is 9 or 24"};
    } else if (arg == "--paper") {
      command.options.paper = PaperOf(value);
    } else if (arg == "--margin") {
      command.options.leftMargin = NumberOf(arg, value, 0.0, 4.0);
    } else if (arg == "--dpi") {
      command.options.dpi = NumberOf(arg, value, 10, 1200);
    } else if (arg == "--stock") {
      command.options.stock = NumberOf(arg, value, 1, 6);
    } else if (arg == "--jobs") {
      command.options.jobs = JobsOf(value);
    } else if (arg == "--sheet" || arg == "--start" || arg == "--offset" || arg == "--scale") {
      // Read as a port reads its setting, so that both take the same values.
      const std::string problem = ApplyVirtualSettings(
          std::string(arg.substr(2)) + "=" + std::string(value), command.options);
      if (!problem.empty()) throw UsageError{problem};
    } else {  // --port
      const std::optional<OutputFormat> format = FormatNamed(value);
      if (!format) throw UsageError{"--port is pdf or png"};
      command.options.format = *format;
      command.port = true;
    }
  }
  if (command.options.alignment) {
    if (command.options.sheet.empty()) throw UsageError{"--alignment wants --sheet NAME"};
    if (!command.input.empty()) throw UsageError{"--alignment draws no input file"};
    if (command.port) throw UsageError{"--alignment is not a port's"};
  } else if (command.port != command.input.empty()) {
    throw UsageError{command.port ? "--port reads standard input, not a file" : "no input file"};
  }
  if (!command.port && !command.options.jobs.empty()) throw UsageError{"--jobs is a port's"};
  if (!command.port && command.options.skipBlank) throw UsageError{"--skip-blank is a port's"};
  if (command.output.empty()) throw UsageError{"no output file (-o OUT.pdf or -o OUT.png)"};
  if (!command.port) command.options.format = FormatOf(command.output);
  if (command.options.sheet.empty() && PlacesCells(command.options))
    throw UsageError{"--start, --offset and --scale want --sheet NAME"};
  if (!command.options.sheet.empty()) command.sheet = SheetOf(command.options);
  return command;
}

// Says on standard error why `output` was not written.
void SayFailure(const Failure& failure, const std::string& output) {
  std::cerr << "quillmark-render: cannot write " << output << ": "
            << (failure.reason().empty() ? FailureText(failure.error()) : failure.reason()) << "\n";
}

// Runs the command of a printer port: every failure is told by the exit status, the failure
// the port reports (57 for an I/O error, 25 (device fault) for any other), and on standard
// error, which the port keeps to say why.
int RunForPort(const Command& command) {
  try {
    // What did not fit a cell is drawn cut; the port has no way to show it.
    RenderJob(ReadAll(0, "standard input"), command.options, command.output, command.sheet);
  } catch (const Failure& failure) {
    SayFailure(failure, command.output);
    return PortExitStatus(failure);
  }
  return 0;
}

// Draws the stream as the command asks, saying on standard error what went wrong.
int Draw(const std::string& stream, const Command& command) {
  std::vector<std::string> reports;
  try {
    reports = RenderJob(stream, command.options, command.output, command.sheet);
  } catch (const Failure& failure) {
    SayFailure(failure, command.output);
    return 1;
  }
  for (const std::string& report : reports) std::cerr << "quillmark-render: " << report << "\n";
  return reports.empty() ? 0 : 1;
}

int Run(const std::vector<std::string_view>& args) {
  Command command;
  try {
    command = ParseCommand(args);
  } catch (const UsageError& error) {
    std::cerr << "quillmark-render: " << error.text << "\n" << kUsage;
    return 2;
  }
  if (command.port) return RunForPort(command);
  if (command.options.alignment) return Draw("", command);
  std::ifstream in(command.input, std::ios::binary);
  if (!in) {
    std::cerr << "quillmark-render: cannot read " << command.input << "\n";
    return 1;
  }
  std::ostringstream stream;
  stream << in.rdbuf();
  return Draw(stream.str(), command);
}

}  // namespace
}  // namespace quillmark

int main(int argc, char** argv) {
  if (quillmark::AnswerStandardOption(argc, argv, "quillmark-render", quillmark::kUsage)) return 0;
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "-h") {
    std::cout << quillmark::kUsage;
    return 0;
  }
  return quillmark::Run(args);
}
