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

#include "cli/tool_errors.h"
#include "cli/tool_main.h"
#include "drawing/render_job.h"
#include "platform/machine/environment.h"
#include "platform/machine/failure.h"
#include "platform/machine/host_fd.h"
#include "platform/printer/printer_calibration.h"
#include "platform/printer/render_settings.h"
#include "platform/printer/render_tool.h"
#include "platform/printer/sheet_template.h"
#include "platform/printer/virtual_printer_target.h"
#include "vprinter/glabels_templates.h"
#include "vprinter/sheet_catalogue.h"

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
    {"rotation", 0, "D", "with --sheet, turn the sheet clockwise (degrees, -1 to 1)"},
    {"printer", 0, "NAME", "with --sheet, add the calibration of printer NAME"},
    {"alignment", 0, "", "with --sheet, draw every cell outlined and numbered instead"},
    {"calibrate", 0, "NAME", "draw the calibration page; save --offset, --scale, --rotation"},
    {"templates", 0, "DIR", "read gLabels' templates from DIR"},
    {"list-sheets", 0, "", "list the templates (of --stock, holding the words given)"},
    {"check-sheet", 0, "NAME", "say whether the template NAME is found, and its cells"},
    {"port", 0, "pdf|png", "run by a printer port: the stream on standard input"},
    {"jobs", 0, "STOCK:BYTES,...", "with --port, the stock and length of each job"},
    {"skip-blank", 0, "", "with --port, write no file for a stream that prints nothing"},
};

constexpr ToolDescription kDescription{
    "quillmark-render",
    "usage: quillmark-render IN.PRN -o OUT.pdf|OUT.png [OPTION]...\n"
    "       quillmark-render --sheet NAME --alignment -o OUT.pdf|OUT.png [OPTION]...\n"
    "       quillmark-render --calibrate PRINTER -o OUT.pdf|OUT.png [OPTION]...\n"
    "       quillmark-render --list-sheets [--stock N] [WORD]...\n",
    "Prints a captured printer stream (the LPT1.PRN of a file target) on the virtual\n"
    "dot-matrix printer, as a PDF at true size or a PNG preview. A sheet template NAME is\n"
    "read from $XDG_DATA_HOME/quillmark/sheets/NAME.sheet, the templates shipped with the\n"
    "program (sheets, and rolls of thermal label printers) or gLabels' templates (\"Avery\n"
    "5196\"). A printer's calibration is kept in $XDG_CONFIG_HOME/quillmark/printers/NAME.\n",
    kOptions};

struct Command {
  std::string input;
  std::string output;
  RenderOptions options;
  std::optional<SheetTemplate> sheet;
  bool port = false;                     // run by a printer port: the stream on standard input
  std::optional<std::string> calibrate;  // the printer whose calibration page is drawn
  bool corrects = false;                 // --offset, --scale or --rotation given
  bool listing = false;                  // --list-sheets, the operands its words
  std::vector<std::string> words;        // of the listing
  std::optional<std::string> check;      // --check-sheet NAME
  SheetPlaces places{SheetFolders(ProcessEnvironment()), kGlabelsFolder};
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
SheetTemplate SheetOf(const RenderOptions& options, const SheetPlaces& places) {
  const SheetReading reading = FindAnySheet(options.sheet, places);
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
  } else if (name == "dpi") {
    command.options.dpi = NumberOf(option, value, 10, 1200);
  } else if (name == "jobs") {
    command.options.jobs = JobsOf(value);
  } else if (name == "calibrate") {
    if (!CalibrationPath({"HOME=/"}, std::string(value)))
      throw UsageError{"--calibrate wants a printer's name (letters, digits, '.', '-', '_')"};
    command.calibrate = value;
  } else if (name == "templates") {
    command.places.glabelsFolder = value;
  } else if (name == "list-sheets") {
    command.listing = true;
  } else if (name == "check-sheet") {
    command.check = value;
  } else if (name == "port") {
    const std::optional<OutputFormat> format = FormatNamed(value);
    if (!format) throw UsageError{"--port is pdf or png"};
    command.options.format = *format;
    command.port = true;
  } else {
    // A drawing's setting, read as a port reads its own, so that both take the same values
    // and say the same of a wrong one.
    command.corrects |= name == "offset" || name == "scale" || name == "rotation";
    const std::string problem = ApplyRenderSetting(name, value, command.options);
    if (!problem.empty()) throw UsageError{"--" + problem};
  }
}

// What a command that draws no stream must and must not have.
void CheckDrawingOnly(const Command& command, const std::string& what) {
  if (!command.input.empty()) throw UsageError{what + " draws no input file"};
  if (command.port) throw UsageError{what + " is not a port's"};
}

Command ReadCommand(const CommandLine& line) {
  Command command;
  for (const GivenOption& given : line.options) ApplyOption(given, command);
  if (command.listing) {
    for (const std::string_view word : line.operands) command.words.emplace_back(word);
    return command;
  }
  if (command.check) return command;
  if (line.operands.size() > 1) throw UsageError{"more than one input file"};
  if (!line.operands.empty()) command.input = line.operands[0];
  if (command.calibrate) {
    CheckDrawingOnly(command, "--calibrate");
    if (!command.options.printer.empty()) throw UsageError{"--calibrate makes --printer's file"};
    command.options.alignment = command.options.calibration = true;
  } else if (command.options.alignment) {
    if (command.options.sheet.empty()) throw UsageError{"--alignment wants --sheet NAME"};
    CheckDrawingOnly(command, "--alignment");
  } else if (command.port != command.input.empty()) {
    throw UsageError{command.port ? "--port reads standard input, not a file" : "no input file"};
  }
  if (!command.port && !command.options.jobs.empty()) throw UsageError{"--jobs is a port's"};
  if (!command.port && command.options.skipBlank) throw UsageError{"--skip-blank is a port's"};
  if (command.output.empty()) throw UsageError{"no output file (-o OUT.pdf or -o OUT.png)"};
  if (!command.port) command.options.format = FormatOf(command.output);
  if (command.options.sheet.empty() && PlacesCells(command.options) && !command.calibrate)
    throw UsageError{"--start, --offset, --scale, --rotation and --printer want --sheet NAME"};
  if (!command.options.sheet.empty()) command.sheet = SheetOf(command.options, command.places);
  return command;
}

// The options with the calibration of their printer added; a usage error when it has none.
RenderOptions Calibrated(RenderOptions options) {
  if (options.printer.empty()) return options;
  const CalibrationReading reading = FindCalibration(ProcessEnvironment(), options.printer);
  if (!reading.calibration) throw UsageError{reading.problem};
  AddCalibration(*reading.calibration, options);
  return options;
}

// The calibration the command draws: the one given, saved for the printer, or else the
// printer's saved one (none for a printer not calibrated yet). Throws Failure when the
// calibration cannot be saved.
RenderOptions CalibrationOptions(const Command& command) {
  RenderOptions options = command.options;
  const std::vector<std::string> environment = ProcessEnvironment();
  if (command.corrects) {
    SaveCalibration(environment, *command.calibrate,
                    {options.offsetX, options.offsetY, options.scale, options.rotation});
    return options;
  }
  const CalibrationReading saved = FindCalibration(environment, *command.calibrate);
  if (saved.calibration) AddCalibration(*saved.calibration, options);
  return options;
}

// A plain sheet of the paper, with no cells: what a calibration is drawn on without a template.
SheetTemplate PlainSheet(Paper paper) {
  SheetTemplate sheet;
  sheet.name = std::string(PaperName(paper));
  sheet.paperName = sheet.name;
  sheet.paperWidth = PaperWidth(paper);
  sheet.paperHeight = PaperHeight(paper);
  return sheet;
}

// Says on standard error why `output` was not written.
void SayFailure(const Failure& failure, const std::string& output) {
  std::cerr << "quillmark-render: cannot write " << output << ": "
            << (failure.reason().empty() ? FailureText(failure.error()) : failure.reason()) << "\n";
}

// Runs the command of a printer port: every failure is told by the exit status, the failure
// the port reports (57 for an I/O error, 25 (device fault) for any other), and on standard
// error, which the port keeps to say why.
// The job options of the document go to standard output.
int RunForPort(const Command& command) {
  try {
    const RenderOptions options = Calibrated(command.options);
    // What did not fit a cell is drawn cut; the port has no way to show it.
    RenderJob(ReadAll(0, "standard input"), options, command.output, command.sheet);
    const std::optional<SheetTemplate> laid =
        command.sheet ? std::optional(ForStock(*command.sheet, LaidOutStock(options)))
                      : std::nullopt;
    for (const auto& [name, value] : DocumentJobOptions(options, laid ? &*laid : nullptr))
      std::cout << name << "=" << value << "\n";
    std::cout.flush();
  } catch (const Failure& failure) {
    SayFailure(failure, command.output);
    return PortExitStatus(failure);
  }
  return 0;
}

// Draws the stream as the command asks, saying on standard error what went wrong.
int Draw(const std::string& stream, const Command& command, const RenderOptions& options) {
  std::vector<std::string> reports;
  try {
    reports = RenderJob(stream, options, command.output, command.sheet);
  } catch (const Failure& failure) {
    SayFailure(failure, command.output);
    return 1;
  }
  for (const std::string& report : reports) std::cerr << "quillmark-render: " << report << "\n";
  return reports.empty() ? 0 : 1;
}

int Calibrate(Command& command) {
  RenderOptions options;
  try {
    options = CalibrationOptions(command);
  } catch (const Failure& failure) {
    throw ToolError{"cannot save the calibration of " + *command.calibrate + ": " +
                    FailureText(failure.error())};
  }
  if (!command.sheet) command.sheet = PlainSheet(options.paper);
  return Draw("", command, options);
}

// Answers --check-sheet: whether the template is found, and its cells.
int CheckSheet(const Command& command) {
  const SheetReading reading = FindAnySheet(*command.check, command.places);
  if (reading.sheet) {
    std::cout << "cells " << reading.sheet->CellsPerSheet() << "\n";
  } else {
    std::cout << "problem " << reading.problem << "\n";
  }
  return 0;
}

int Run(const CommandLine& line) {
  Command command = ReadCommand(line);
  if (command.listing) {
    std::cout << SheetListing(AllSheets(command.places), command.options.stock, command.words);
    return 0;
  }
  if (command.check) return CheckSheet(command);
  if (command.port) return RunForPort(command);
  if (command.calibrate) return Calibrate(command);
  const RenderOptions options = Calibrated(command.options);
  if (options.alignment) return Draw("", command, options);
  std::ifstream in(command.input, std::ios::binary);
  if (!in) throw ToolError{"cannot read " + command.input};
  std::ostringstream stream;
  stream << in.rdbuf();
  return Draw(stream.str(), command, options);
}

}  // namespace
}  // namespace quillmark

int main(int argc, char** argv) {
  return quillmark::RunTool(argc, argv, quillmark::kDescription, quillmark::Run);
}
