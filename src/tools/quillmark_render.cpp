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
#include "platform/machine/tool_errors.h"
#include "platform/machine/tool_main.h"
#include "platform/printer/render_tool.h"
#include "platform/printer/sheet_template.h"
#include "platform/printer/virtual_printer_target.h"
#include "vprinter/render_job.h"

namespace quillmark {
namespace {

constexpr ToolOption kOptions[] = {
    {"output", 'o', "OUT", "the drawing: OUT.pdf at true size or OUT.png"},
    {"pins", 0, "9|24", "the printer's pins, which decide the unit of ESC 3 n"},
    {"paper", 0, "NAME", "letter, a4 or continuous (one page as long as the job)"},
    {"margin", 0, "INCHES", "the paper left of the print line, 0 to 4"},
    {"dpi", 0, "N", "the resolution of a PNG, 10 to 1200"},
    {"stock", 0, "N", "the label stock 1-6, whose labels are kept whole on a sheet"},
    {"sheet", 0, "NAME", "each label into the next cell of the sheet template NAME"},
    {"start", 0, "N", "with --sheet, skip the first N cells of the first sheet"},
    {"offset", 0, "X,Y", "with --sheet, move every cell right and down (inches, or 1.5mm)"},
    {"scale", 0, "S", "with --sheet, draw the sheet that much larger (0.9 to 1.1)"},
    {"alignment", 0, "", "with --sheet, draw every cell outlined and numbered instead"},
    {"port", 0, "pdf|png", "run by a printer port: the stream on standard input"},
    {"jobs", 0, "STOCK:BYTES,...", "with --port, the stock and length of each job"},
    {"skip-blank", 0, "", "with --port, write no file for a stream that prints nothing"},
};

constexpr ToolDescription kDescription{
    "quillmark-render",
    "usage: quillmark-render IN.PRN -o OUT.pdf|OUT.png [OPTION]...\n"
    "       quillmark-render --sheet NAME --alignment -o OUT.pdf|OUT.png [OPTION]...\n",
    "Prints a captured printer stream (the LPT1.PRN of a file target) on the virtual\n"
    "dot-matrix printer, as a PDF at true size or a PNG preview. A sheet template NAME is\n"
    "read from $XDG_DATA_HOME/quillmark/sheets/NAME.sheet or the templates shipped with the\n"
    "program.\n",
    kOptions};

struct Command {
  std::string input;
  std::string output;
  RenderOptions options;
  std::optional<SheetTemplate> sheet;
  bool port = false;  // run by a printer port: the stream on standard input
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
  // What is wrong with a template names its file and line: the file is to be mended.
  if (!reading.sheet) throw ToolError{reading.problem};
  if (options.start >= reading.sheet->CellsPerSheet()) {
    throw UsageError{"--start " + std::to_string(options.start) + " is past the " +
                     std::to_string(reading.sheet->CellsPerSheet()) + " cells of " +
                     reading.sheet->name};
  }
  return *reading.sheet;
}

void ApplyOption(const GivenOption& given, Command& command) {
  const std::string option = "--" + std::string(given.name);
  const std::string_view name = given.name;
  const std::string_view value = given.value;
  if (name == "output") {
    command.output = value;
  } else if (name == "alignment") {
    command.options.alignment = true;
  } else if (name == "skip-blank") {
    command.options.skipBlank = true;
  } else if (name == "pins") {
    command.options.pins = NumberOf(option, value, 9, 24);
    if (command.options.pins != 9 && command.options.pins != 24)
      throw UsageError{"--pins is 9 or 24"};
  } else if (name == "paper") {
    command.options.paper = PaperOf(value);
  } else if (name == "margin") {
    command.options.leftMargin = NumberOf(option, value, 0.0, 4.0);
  } else if (name == "dpi") {
    command.options.dpi = NumberOf(option, value, 10, 1200);
  } else if (name == "stock") {
    command.options.stock = NumberOf(option, value, 1, 6);
  } else if (name == "jobs") {
    command.options.jobs = JobsOf(value);
  } else if (name == "sheet" || name == "start" || name == "offset" || name == "scale") {
    // Read as a port reads its setting, so that both take the same values.
    const std::string problem =
        ApplyVirtualSettings(std::string(name) + "=" + std::string(value), command.options);
    if (!problem.empty()) throw UsageError{problem};
  } else if (name == "port") {
    const std::optional<OutputFormat> format = FormatNamed(value);
    if (!format) throw UsageError{"--port is pdf or png"};
    command.options.format = *format;
    command.port = true;
  }
}

Command ReadCommand(const CommandLine& line) {
  Command command;
  for (const GivenOption& given : line.options) ApplyOption(given, command);
  if (line.operands.size() > 1) throw UsageError{"more than one input file"};
  if (!line.operands.empty()) command.input = line.operands[0];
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

int Run(const CommandLine& line) {
  const Command command = ReadCommand(line);
  if (command.port) return RunForPort(command);
  if (command.options.alignment) return Draw("", command);
  std::ifstream in(command.input, std::ios::binary);
  if (!in) throw ToolError{"cannot read " + command.input};
  std::ostringstream stream;
  stream << in.rdbuf();
  return Draw(stream.str(), command);
}

}  // namespace
}  // namespace quillmark

int main(int argc, char** argv) {
  return quillmark::RunTool(argc, argv, quillmark::kDescription, quillmark::Run);
}
