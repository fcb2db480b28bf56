// quillmark-label [options] DISK...: labels a box of disks in one run. Each DISK (an image
// file, a block device or a directory by its path; a drive of the program by its letter
// alone, "A:") is read as Read Drive reads it, without prompts, and its label set printed as
// Print Label prints it, all into one output: the standard output, a printer target, or the
// label sheets of a virtual printer. The stream for each disk is the one the program prints
// for the same disk, settings and comments. Exits 0 when every disk is labelled, 1 when one
// could not be read or is damaged (said on standard error, the others still labelled), the
// output failed or a print queue ended the job without printing it, 2 on a wrong command
// line, 3 when every disk was labelled but --record could not record them in the disk library
// (said on standard error), 4 when the queue had not ended the job within the wait.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "batch/disk_fixity.h"
#include "batch/disk_labelling.h"
#include "batch/disk_reading.h"
#include "batch/in_order.h"
#include "batch/label_output.h"
#include "batch/print_options.h"
#include "cli/tool_errors.h"
#include "cli/tool_main.h"
#include "disk_library/library_service.h"
#include "labels/label_job.h"
#include "platform/machine/environment.h"
#include "platform/text/cp437.h"
#include "platform/text/typed_text.h"
#include "records/entry_texts.h"

namespace quillmark {
namespace {

constexpr char kTool[] = "quillmark-label";

// The labels printed, but the disk library could not record them all.
constexpr int kNotRecorded = 3;

constexpr ToolOption kOptions[] = {
    kConfigOption,
    kStockOption,
    kFormatOption,
    kCopiesOption,
    {"volume", 0, "NAME", "the answer to the volume prompt, for every disk"},
    {"comment", 0, "TEXT", "a disk comment line as typed, ^ to centre it (up to five)"},
    {"comments", 0, "FILE", "CSV rows: disk, line:N (1-5) or file:NAME, comment"},
    {"exclude", 0, "NAME", "leave the names matching this DOS wildcard off the labels"},
    kPortOption,
    kWaitOption,
    kNoWaitOption,
    {"output", 'o', "FILE", "draw the labels on paper: FILE.pdf or FILE.png"},
    {"sheet", 0, "NAME", "with -o, onto the label sheets of the template NAME"},
    {"printer", 0, "NAME", "with --sheet, corrected by the calibration of printer NAME"},
    {"record", 0, "", "add each read, its comments and its print to the disk library"},
    {"hash", 0, "", "with --record, hash a block device's whole disk too"},
    kJobsOption,
};

constexpr ToolDescription kDescription{
    kTool, "usage: quillmark-label [OPTION]... DISK...\n",
    "Reads each DISK (an image file, a block device or a directory; A: for a drive of\n"
    "Quillmark) as Read Drive does and prints its labels as Print Label does, all into one\n"
    "output: standard output unless --port or -o names another.\n",
    kOptions};

struct Options {
  PrintChoices print;
  std::optional<std::string> output, sheet, printer;
  std::optional<std::string> target;  // the printer target of --port or -o
  bool record = false;
  bool hashDevices = false;
  unsigned jobs = ProcessorCount();
  std::optional<std::string> commentsFile;
  LabelChoices choices;
  std::vector<std::string> disks;
};

// A disk comment line from the command line, in CP437; a UsageError for one that holds a
// control character, which would reach the printer as a code.
std::string TypedComment(const std::string& text) {
  const std::optional<std::string> typed = TypedText(text);
  if (!typed) throw UsageError{"--comment: the text holds a control character or one CP437 lacks"};
  return *typed;
}

void ApplyOption(const GivenOption& given, Options& options) {
  const std::string_view name = given.name;
  const std::string& value = given.value;
  LabelChoices& choices = options.choices;
  if (TakePrintOption(given, options.print)) return;
  if (name == "volume") {
    choices.volume = Utf8ToCp437(value, '?');
  } else if (name == "comment") {
    if (choices.diskComments.size() == 5) throw UsageError{"five --comment lines at most"};
    choices.diskComments.push_back(TypedComment(value));
  } else if (name == "comments") {
    options.commentsFile = value;
  } else if (name == "exclude") {
    choices.excluded.push_back(Utf8ToCp437(value, '?'));
  } else if (name == "output") {
    options.output = value;
  } else if (name == "sheet") {
    options.sheet = value;
  } else if (name == "printer") {
    options.printer = value;
  } else if (name == "record") {
    options.record = true;
  } else if (name == "hash") {
    options.hashDevices = true;
  } else if (name == "jobs") {
    options.jobs = JobsValue(value);
  }
}

// The printer target -o FILE names: the virtual printer of its kind, on sheets when asked,
// corrected for a calibrated printer.
std::string DrawingTarget(const std::string& file, const std::optional<std::string>& sheet,
                          const std::optional<std::string>& printer) {
  const std::string kind = file.ends_with(".pdf") ? "pdf" : file.ends_with(".png") ? "png" : "";
  if (kind.empty()) throw UsageError{"-o takes a .pdf or .png file, not " + file};
  return kind + (sheet ? ",sheet=" + *sheet : "") + (printer ? ",printer=" + *printer : "") + ":" +
         file;
}

Options ReadOptions(const CommandLine& line) {
  Options options;
  for (const GivenOption& given : line.options) ApplyOption(given, options);
  options.disks = line.operands;
  if (options.disks.empty()) throw UsageError{"no DISK given"};
  if (options.print.port && options.output) throw UsageError{"--port or -o, not both"};
  if (options.sheet && !options.output) throw UsageError{"--sheet needs -o FILE.pdf or FILE.png"};
  if (options.printer && !options.sheet) throw UsageError{"--printer needs --sheet NAME"};
  if (options.hashDevices && !options.record) throw UsageError{"--hash needs --record"};
  if (options.output) {
    options.target = DrawingTarget(*options.output, options.sheet, options.printer);
    CheckPrinterTarget(options.sheet ? "--sheet " + *options.sheet : "-o " + *options.output,
                       *options.target);
  } else {
    options.target = options.print.port;
  }
  return options;
}

// Says a warning about the comments file on standard error.
void WarnAboutRow(const std::string& path, const CommentRow& row, const std::string& what) {
  std::fprintf(stderr, "%s: warning: %s: line %d: %s\n", kTool, path.c_str(), row.line,
               what.c_str());
}

// The rows of the comments file at `path` that can be typed, in CP437. A row whose comment
// holds a control character, or whose disk is none of `disks`, is left out with a warning.
std::vector<CommentRow> CommentsFile(const std::string& path,
                                     const std::vector<std::string>& disks) {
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
  std::vector<CommentRow> typed;
  for (CommentRow& row : rows) {
    const std::optional<std::string> comment = TypedText(row.comment);
    if (!comment) {
      WarnAboutRow(path, row, "the comment holds a control character or one CP437 lacks; left out");
    } else if (std::ranges::none_of(disks,
                                    [&](const std::string& d) { return IsForDisk(row, d); })) {
      // The terminal gets the disk as text, never a code hidden in the field.
      WarnAboutRow(path, row,
                   "no DISK " + PrintableText(row.disk) + " on the command line; left out");
    } else {
      row.target = Utf8ToCp437(row.target, '?');
      row.comment = *comment;
      typed.push_back(std::move(row));
    }
  }
  return typed;
}

// Only the Name/Comment format prints a file's comment; in the others it would vanish unseen.
void WarnOfUnprintedFileComments(const std::vector<CommentRow>& rows, const Settings& settings) {
  constexpr int kCommentFormat = 4;
  if (settings.labelFormat == kCommentFormat) return;
  const bool fileComments = std::ranges::any_of(rows, [](const CommentRow& row) {
    const std::optional<CommentTarget> target = CommentTargetOf(row.target);
    return target && target->line == 0;
  });
  if (!fileComments) return;
  std::fprintf(stderr, "%s: warning: format %d prints no file comments; --format 4 does\n", kTool,
               settings.labelFormat);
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

  // The disks' labels, in the order given; false when one could not be labelled. The disks
  // are read on --jobs threads, and labelled here in turn.
  bool LabelAll() {
    const std::size_t count = options_.disks.size();
    const CalendarDate today = Today();
    bool allLabelled = true;
    InOrder<DiskRead>(
        count, options_.jobs,
        [&](std::size_t i) {
          DiskRead read = ReadNamedDisk(drives_, options_.disks[i], letter_, today, kTool,
                                        options_.record ? Levels::Every : Levels::LabelRows);
          read.source.image = RecordedImage(read.source.target);
          return read;
        },
        [&](std::size_t i, Outcome<DiskRead> read) {
          const std::string& disk = options_.disks[i];
          if (progress_) {
            std::fprintf(stderr, "\r\x1b[K%s: disk %zu of %zu: %s", kTool, i + 1, count,
                         disk.c_str());
          }
          try {
            Label(disk, Taken(disk, read));
          } catch (const DiskFault& fault) {
            SayAboutDisk(progress_, disk, "cannot be labelled: " + fault.reason);
            allLabelled = false;
          }
        });
    if (progress_) std::fputs("\r\x1b[K", stderr);
    return allLabelled;
  }

 private:
  // The read of `disk`; one that failed is recorded as failed, and its DiskFault thrown on.
  DiskRead Taken(const std::string& disk, Outcome<DiskRead>& read) {
    try {
      return read.Take();
    } catch (const DiskFault& fault) {
      ReadSource source = SourceNamed(drives_, disk, letter_, kTool);
      source.image = RecordedImage(source.target);
      library_.RecordFailedRead(source, fault.reason);
      throw;
    }
  }

  // The checksums of the image a disk is read from, for the library, which alone keeps them.
  std::optional<ImageDigests> RecordedImage(const std::string& target) const {
    if (!options_.record) return std::nullopt;
    return ImageIfAny(target, options_.hashDevices);
  }

  // Throws DiskFault for a disk that could not be read completely, once its read is
  // recorded.
  void Label(const std::string& disk, DiskRead read) {
    if (!read.catalogue.complete) {
      library_.RecordRead(read.source, read.catalogue, read.listing.entries);
      throw DiskFault{"damaged: some of its directories could not be read; not labelled"};
    }
    for (const std::string& target :
         PrepareLabels(read, disk, settings_, options_.choices, library_)) {
      SayAboutDisk(progress_, disk, "warning: no comment line or file " + target);
    }
    try {
      LabelJob(read.catalogue, settings_, options_.print.copies,
               {.write = std::bind_front(&LabelOutput::Write, &output_)});
    } catch (const ToolError&) {
      RecordPrint(PrintOutcome::Failed);
      throw;
    }
    if (const std::optional<std::int64_t> print = RecordPrint(PrintOutcome::Printed)) {
      prints_.push_back(*print);
    }
  }

 public:
  // The output failed at its end, after the labels of every disk were written to it: none of
  // them printed.
  void FailPrints() {
    for (std::int64_t print : prints_) library_.RecordPrintOutcome(print, PrintOutcome::Failed);
  }

 private:
  std::optional<std::int64_t> RecordPrint(PrintOutcome outcome) {
    return library_.RecordPrint(PrintMadeNow(options_.print.config.value_or("QUILMARK.CFG"),
                                             settings_, options_.print.copies,
                                             options_.target.value_or("-"), outcome));
  }

  const Options& options_;
  const Settings& settings_;
  LabelOutput& output_;
  LibraryService& library_;
  std::vector<std::int64_t> prints_;  // the ids of the prints recorded as printed
  const Drives drives_{ProcessEnvironment()};
  // A disk given by its path is read in the drive the configuration reads.
  const char letter_ = settings_.driveLetter.empty() ? 'A' : UpperCase(settings_.driveLetter[0]);
  const bool progress_ = ::isatty(STDERR_FILENO) == 1;
};

int Run(const CommandLine& line) {
  Options options = ReadOptions(line);
  const std::vector<std::string> environment = ProcessEnvironment();
  const Settings settings = PrintSettings(options.print, environment);
  if (options.commentsFile) {
    options.choices.commentRows = CommentsFile(*options.commentsFile, options.disks);
    WarnOfUnprintedFileComments(options.choices.commentRows, settings);
  }
  LibraryService library;
  if (options.record) library.Open(LibraryPath(environment));
  // One print job for the whole box: a print queue gets it in one piece.
  LabelOutput output(options.target,
                     {.stock = settings.labelSize,
                      .title = "labels of " + std::to_string(options.disks.size()) + " disks"});
  BoxLabeller labeller(options, settings, output, library);
  const bool allLabelled = labeller.LabelAll();
  try {
    // The printer is left as the program leaves it when it lets go of the port.
    output.Write(ClosingCodes(settings));
    output.End();
  } catch (const ToolError&) {
    labeller.FailPrints();
    throw;
  }
  const JobWait& wait = options.print.wait;
  const int jobs =
      !wait ? 0
            : TellJobEnds(kTool, output.Target(), output.AwaitJobEnds(*wait), *wait,
                          [&](const PrintFaultRecord& fault) { library.RecordPrintFault(fault); });
  const bool recorded = library.Complaint().empty();
  if (!recorded) std::fprintf(stderr, "%s\n", library.Complaint().c_str());
  if (!allLabelled || jobs == kJobNotPrinted) return 1;
  return recorded ? jobs : kNotRecorded;
}

}  // namespace
}  // namespace quillmark

int main(int argc, char** argv) {
  return quillmark::RunTool(argc, argv, quillmark::kDescription, quillmark::Run);
}
