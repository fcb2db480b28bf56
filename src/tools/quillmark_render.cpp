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
#include "platform/printer/printer_calibration.h"
#include "platform/printer/render_tool.h"
#include "platform/printer/sheet_template.h"
#include "platform/printer/virtual_printer_target.h"
#include "vprinter/glabels_templates.h"
#include "vprinter/render_job.h"
#include "vprinter/sheet_catalogue.h"

namespace quillmark {
namespace {

constexpr const char* kUsage =
    "usage: quillmark-render IN.PRN -o OUT.pdf|OUT.png [--pins 9|24] [--paper "
    "letter|a4|continuous]\n"
    "                        [--margin INCHES] [--dpi N] [--stock 1-6]\n"
    "                        [--sheet NAME [--start N] [--offset X,Y] [--scale S]\n"
    "                         [--rotation D] [--printer NAME]]\n"
    "       quillmark-render --sheet NAME --alignment -o OUT.pdf|OUT.png [--offset X,Y]\n"
    "                        [--scale S] [--rotation D] [--printer NAME]\n"
    "       quillmark-render --calibrate NAME -o OUT.pdf|OUT.png [--sheet NAME | --paper P]\n"
    "                        [--offset X,Y] [--scale S] [--rotation D]\n"
    "       quillmark-render --list-sheets [--stock 1-6] [WORD...]\n"
    "  --sheet NAME puts each label into the next cell of the sheet template NAME, read from\n"
    "  $XDG_DATA_HOME/quillmark/sheets/NAME.sheet, the templates shipped with the program or\n"
    "  gLabels' templates (\"Avery 5196\"; --templates DIR reads them from DIR);\n"
    "  --start N skips the first N cells of the first sheet, --offset X,Y (inches, or mm as\n"
    "  in 1.5mm) moves every cell right and down, --scale S (0.9 to 1.1) draws the sheet that\n"
    "  much larger, --rotation D (-1 to 1 degree) turns it clockwise; --printer NAME adds the\n"
    "  calibration of the printer NAME; --alignment draws every cell outlined and numbered\n"
    "  instead. --calibrate NAME draws the alignment page with a ruler and corner crosses and\n"
    "  saves the --offset, --scale and --rotation given as the calibration of printer NAME\n"
    "  ($XDG_CONFIG_HOME/quillmark/printers/NAME). --list-sheets lists the templates (name,\n"
    "  paper, label size, labels a sheet, stocks, file), those of a stock or words only.\n";

constexpr std::string_view kOptions[] = {
    "-o",         "--pins",    "--paper",     "--margin",    "--dpi",        "--port",
    "--stock",    "--sheet",   "--start",     "--offset",    "--scale",      "--jobs",
    "--rotation", "--printer", "--calibrate", "--templates", "--check-sheet"};

struct Command {
  std::string input;
  std::string output;
  RenderOptions options;
  std::optional<SheetTemplate> sheet;
  bool port = false;                     // run by a printer port: the stream on standard input
  std::optional<std::string> calibrate;  // the printer whose calibration page is drawn
  bool corrects = false;                 // --offset, --scale or --rotation given
  bool listing = false;                  // --list-sheets
  std::vector<std::string> words;        // of the listing
  std::optional<std::string> check;      // --check-sheet NAME
  SheetPlaces places{SheetFolders(ProcessEnvironment()), kGlabelsFolder};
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
SheetTemplate SheetOf(const RenderOptions& options, const SheetPlaces& places) {
  const SheetReading reading = FindAnySheet(options.sheet, places);
  if (!reading.sheet) throw UsageError{reading.problem};
  if (options.start >= reading.sheet->CellsPerSheet()) {
    throw UsageError{"--start " + std::to_string(options.start) + " is past the " +
                     std::to_string(reading.sheet->CellsPerSheet()) + " cells of " +
                     reading.sheet->name};
  }
  return *reading.sheet;
}

// Reads the option `arg` with its `value` into the command.
void ReadOption(std::string_view arg, std::string_view value, Command& command) {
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
  } else if (arg == "--calibrate") {
    if (!CalibrationPath({"HOME=/"}, std::string(value)))
      throw UsageError{"--calibrate wants a printer's name (letters, digits, '.', '-', '_')"};
    command.calibrate = value;
  } else if (arg == "--templates") {
    command.places.glabelsFolder = value;
  } else if (arg == "--check-sheet") {
    command.check = value;
  } else if (arg == "--port") {
    const std::optional<OutputFormat> format = FormatNamed(value);
    if (!format) throw UsageError{"--port is pdf or png"};
    command.options.format = *format;
    command.port = true;
  } else {  // --sheet, --start, --offset, --scale, --rotation, --printer
    command.corrects |= arg == "--offset" || arg == "--scale" || arg == "--rotation";
    // Read as a port reads its setting, so that both take the same values.
    const std::string problem = ApplyVirtualSettings(
        std::string(arg.substr(2)) + "=" + std::string(value), command.options);
    if (!problem.empty()) throw UsageError{problem};
  }
}

// What a command that draws no stream must and must not have.
void CheckDrawingOnly(const Command& command, const char* what) {
  if (!command.input.empty()) throw UsageError{std::string(what) + " draws no input file"};
  if (command.port) throw UsageError{std::string(what) + " is not a port's"};
}

Command ParseCommand(const std::vector<std::string_view>& args) {
  Command command;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (!arg.starts_with("-")) {
      if (command.listing) {
        command.words.emplace_back(arg);
        continue;
      }
      if (!command.input.empty()) throw UsageError{"more than one input file"};
      command.input = arg;
      continue;
    }
    if (arg == "--alignment" || arg == "--list-sheets") {
      (arg == "--alignment" ? command.options.alignment : command.listing) = true;
      continue;
    }
    if (std::find(std::begin(kOptions), std::end(kOptions), arg) == std::end(kOptions)) {
      throw UsageError{"unknown option " + std::string(arg)};
    }
    if (i + 1 >= args.size()) throw UsageError{std::string(arg) + " wants a value"};
    ReadOption(arg, args[++i], command);
  }
  if (command.listing || command.check) return command;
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
// printer's saved one (none for a printer not calibrated yet).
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

// Runs the command of a printer port: every failure is told by the exit status alone, the
// failure the port reports (57 for an I/O error, 25 (device fault) for any other). The job
// options of the document go to standard output.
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
    return PortExitStatus(failure);
  } catch (const UsageError&) {
    return PortExitStatus(Failure(DosError::DeviceFault));
  }
  return 0;
}

// Draws the stream as the command asks, saying on standard error what went wrong.
int Draw(const std::string& stream, const Command& command, const RenderOptions& options) {
  std::vector<std::string> reports;
  try {
    reports = RenderJob(stream, options, command.output, command.sheet);
  } catch (const Failure& failure) {
    std::cerr << "quillmark-render: cannot write " << command.output << ": "
              << FailureText(failure.error()) << "\n";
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
    std::cerr << "quillmark-render: cannot save the calibration of " << *command.calibrate << ": "
              << FailureText(failure.error()) << "\n";
    return 1;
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

int Run(const std::vector<std::string_view>& args) {
  Command command;
  RenderOptions options;
  try {
    command = ParseCommand(args);
    if (command.listing) {
      std::cout << SheetListing(AllSheets(command.places), command.options.stock, command.words);
      return 0;
    }
    if (command.check) return CheckSheet(command);
    if (command.port) return RunForPort(command);
    if (command.calibrate) return Calibrate(command);
    options = Calibrated(command.options);
  } catch (const UsageError& error) {
    std::cerr << "quillmark-render: " << error.text << "\n" << kUsage;
    return 2;
  }
  if (options.alignment) return Draw("", command, options);
  std::ifstream in(command.input, std::ios::binary);
  if (!in) {
    std::cerr << "quillmark-render: cannot read " << command.input << "\n";
    return 1;
  }
  std::ostringstream stream;
  stream << in.rdbuf();
  return Draw(stream.str(), command, options);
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
