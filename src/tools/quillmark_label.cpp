// quillmark-label [options] DISK...: labels a box of disks in one run. Each DISK (an image
// file, a block device or a directory by its path; a drive of the program by its letter
// alone, "A:") is read as Read Drive reads it, without prompts, and its label set printed as
// Print Label prints it, all into one output: the standard output, a printer target, or the
// label sheets of a virtual printer. The stream for each disk is the one the program prints
// for the same disk, settings and comments. Exits 0 when every disk is labelled, 1 when one
// could not be read or is damaged (said on standard error, the others still labelled) or the
// output failed, 2 on a wrong command line.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "batch/disk_labelling.h"
#include "batch/disk_reading.h"
#include "batch/label_output.h"
#include "batch/label_settings.h"
#include "batch/tool_errors.h"
#include "batch/tool_main.h"
#include "batch/tool_options.h"
#include "labels/print_labels.h"
#include "library/library_service.h"
#include "platform/machine/environment.h"
#include "platform/text/cp437.h"

namespace quillmark {
namespace {

constexpr char kTool[] = "quillmark-label";
constexpr char kUsage[] =
    "usage: quillmark-label [options] DISK...\n"
    "       quillmark-label --help | --version\n"
    "\n"
    "Reads each DISK (an image file, a block device or a directory; A: for a drive of\n"
    "Quillmark) as Read Drive does and prints its labels as Print Label does, all into one\n"
    "output.\n"
    "  --config FILE     the configuration (the one Quillmark starts on unless given)\n"
    "  --stock N         the label size, 1-6\n"
    "  --format N        the label format, 1-4\n"
    "  --copies N        copies of each label set, 1-99\n"
    "  --volume NAME     the answer to the volume prompt, for every disk\n"
    "  --comment TEXT    a disk comment line as typed, ^ to centre it (up to five)\n"
    "  --comments FILE   CSV rows: disk, comment line (1-5) or file name, comment\n"
    "  --exclude NAME    leave the names matching this DOS wildcard off the labels\n"
    "  --port TARGET     print to a printer target (a file, a device, |command, pdf:FILE)\n"
    "  -o FILE.pdf|.png  draw the labels on paper, onto label sheets with --sheet NAME\n"
    "                    (a sheet or roll template, or gLabels' \"Avery 5196\")\n"
    "  --printer NAME    with --sheet: correct the sheets by the calibration of printer NAME\n"
    "  --record          add each read, its comments and its print to the disk library\n";

struct Options {
  std::optional<std::string> config, port, output, sheet, printer;
  std::optional<std::string> target;  // the printer target of --port or -o
  std::optional<int> stock, format;
  int copies = 1;
  bool record = false;
  std::optional<std::string> commentsFile;
  LabelChoices choices;
  std::vector<std::string> disks;
};

// Reads one option at arguments[i]; false when it is none of ours.
bool ReadOption(const std::vector<std::string>& arguments, std::size_t& i, Options& options) {
  const std::string& argument = arguments[i];
  LabelChoices& choices = options.choices;
  if (argument == "--config") {
    options.config = OptionText(arguments, i);
  } else if (argument == "--stock") {
    options.stock = NumberOption(arguments, i, 6);
  } else if (argument == "--format") {
    options.format = NumberOption(arguments, i, 4);
  } else if (argument == "--copies") {
    options.copies = NumberOption(arguments, i, 99);
  } else if (argument == "--volume") {
    choices.volume = Utf8ToCp437(OptionText(arguments, i), '?');
  } else if (argument == "--comment") {
    if (choices.diskComments.size() == 5) throw UsageError{"five --comment lines at most"};
    choices.diskComments.push_back(Utf8ToCp437(OptionText(arguments, i), '?'));
  } else if (argument == "--comments") {
    options.commentsFile = OptionText(arguments, i);
  } else if (argument == "--exclude") {
    choices.excluded.push_back(Utf8ToCp437(OptionText(arguments, i), '?'));
  } else if (argument == "--port") {
    options.port = OptionText(arguments, i);
  } else if (argument == "-o") {
    options.output = OptionText(arguments, i);
  } else if (argument == "--sheet") {
    options.sheet = OptionText(arguments, i);
  } else if (argument == "--printer") {
    options.printer = OptionText(arguments, i);
  } else if (argument == "--record") {
    options.record = true;
  } else {
    return false;
  }
  return true;
}

// The printer target -o FILE names: the virtual printer of its kind, on sheets when asked,
// corrected for a calibrated printer.
std::string DrawingTarget(const Options& options) {
  const std::string& file = *options.output;
  const std::string kind = file.ends_with(".pdf") ? "pdf" : file.ends_with(".png") ? "png" : "";
  if (kind.empty()) throw UsageError{"-o takes a .pdf or .png file, not " + file};
  return kind + (options.sheet ? ",sheet=" + *options.sheet : "") +
         (options.printer ? ",printer=" + *options.printer : "") + ":" + file;
}

Options ReadCommandLine(const std::vector<std::string>& arguments) {
  Options options;
  bool operands = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (operands || argument.empty() || argument[0] != '-' || argument == "-") {
      options.disks.push_back(argument);
    } else if (argument == "--") {
      operands = true;
    } else if (!ReadOption(arguments, i, options)) {
      throw UsageError{"unknown option " + argument};
    }
  }
  if (options.disks.empty()) throw UsageError{"no DISK given"};
  if (options.port && options.output) throw UsageError{"--port or -o, not both"};
  if (options.sheet && !options.output) throw UsageError{"--sheet needs -o FILE.pdf or FILE.png"};
  if (options.printer && !options.sheet) throw UsageError{"--printer needs --sheet NAME"};
  options.target = options.output ? DrawingTarget(options) : options.port;
  return options;
}

std::vector<CommentRow> CommentsFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ToolError{"cannot read " + path};
  std::stringstream text;
  text << in.rdbuf();
  std::vector<CommentRow> rows;
  try {
    rows = ParseCommentRows(text.str());
  } catch (const ToolError& error) {
    throw ToolError{path + ": " + error.message};
  }
  for (CommentRow& row : rows) {
    row.target = Utf8ToCp437(row.target, '?');
    row.comment = Utf8ToCp437(row.comment, '?');
  }
  return rows;
}

// Says on standard error what went wrong with one disk, over the progress line.
void SayAboutDisk(bool progress, const std::string& disk, const std::string& what) {
  std::fprintf(stderr, "%s%s: %s: %s\n", progress ? "\r\x1b[K" : "", kTool, disk.c_str(),
               what.c_str());
}

// Labels the disks of a run one after the other into one output.
class BoxLabeller {
 public:
  BoxLabeller(const Options& options, const Settings& settings, LabelOutput& output,
              LibraryService& library)
      : options_(options), settings_(settings), output_(output), library_(library) {}

  // The disks' labels, in the order given; false when one could not be labelled.
  bool LabelAll() {
    const int count = static_cast<int>(options_.disks.size());
    bool allLabelled = true;
    for (int n = 1; n <= count; ++n) {
      const std::string& disk = options_.disks[n - 1];
      if (progress_) {
        std::fprintf(stderr, "\r\x1b[K%s: disk %d of %d: %s", kTool, n, count, disk.c_str());
      }
      try {
        Label(disk);
      } catch (const DiskFault& fault) {
        SayAboutDisk(progress_, disk, "cannot be labelled: " + fault.reason);
        allLabelled = false;
      }
    }
    if (progress_) std::fputs("\r\x1b[K", stderr);
    return allLabelled;
  }

 private:
  // Throws DiskFault for a disk that cannot be read, or not completely.
  void Label(const std::string& disk) {
    DiskRead read = ReadNamedDisk(drives_, disk, letter_, Today());
    if (!read.catalogue.complete) {
      throw DiskFault{"damaged: some of its directories could not be read; not labelled"};
    }
    for (const std::string& target :
         PrepareLabels(read, disk, settings_, options_.choices, library_)) {
      SayAboutDisk(progress_, disk, "warning: no comment line or file " + target);
    }
    output_.Write(LabelJob(read.catalogue, settings_, options_.copies));
    library_.RecordPrint({LibraryTimestamp(std::chrono::system_clock::now()),
                          options_.config.value_or("QUILMARK.CFG"),
                          settings_.labelSize,
                          settings_.labelFormat,
                          options_.copies,
                          options_.target.value_or("-"),
                          {}});
  }

  const Options& options_;
  const Settings& settings_;
  LabelOutput& output_;
  LibraryService& library_;
  const Drives drives_{ProcessEnvironment()};
  // A disk given by its path is read in the drive the configuration reads.
  const char letter_ = settings_.driveLetter.empty() ? 'A' : UpperCase(settings_.driveLetter[0]);
  const bool progress_ = ::isatty(STDERR_FILENO) == 1;
};

int Run(const std::vector<std::string>& arguments) {
  Options options = ReadCommandLine(arguments);
  const std::vector<std::string> environment = ProcessEnvironment();
  Settings settings = ToolSettings(options.config, environment);
  if (options.stock) settings.labelSize = *options.stock;
  if (options.format) settings.labelFormat = *options.format;
  if (options.commentsFile) options.choices.commentRows = CommentsFile(*options.commentsFile);
  LibraryService library;
  if (options.record) library.Open(LibraryPath(environment));
  // One print job for the whole box: a print queue gets it in one piece.
  LabelOutput output(options.target,
                     {.stock = settings.labelSize,
                      .title = "labels of " + std::to_string(options.disks.size()) + " disks"});
  const bool allLabelled = BoxLabeller(options, settings, output, library).LabelAll();
  // The printer is left as the program leaves it when it lets go of the port.
  output.Write(ClosingCodes(settings));
  output.End();
  if (!library.Complaint().empty()) std::fprintf(stderr, "%s\n", library.Complaint().c_str());
  return allLabelled ? 0 : 1;
}

}  // namespace
}  // namespace quillmark

int main(int argc, char** argv) {
  return quillmark::ToolMain(argc, argv, quillmark::kTool, quillmark::kUsage, quillmark::Run);
}
