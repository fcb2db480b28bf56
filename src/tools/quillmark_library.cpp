// quillmark-library: the disk library Quillmark keeps of every disk read and every comment
// typed, from the command line: list the disks, show one, search them all, export them as
// CSV or JSON, forget one. The library is the file Quillmark itself uses (QM4_LIBRARY, else
// $XDG_DATA_HOME/quillmark/library.sqlite). Exits 0 when done, 1 when the library or a disk
// cannot be found or read or print is given a partial read unasked, 2 on a wrong command line.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "batch/become_helper.h"
#include "batch/dfxml_writer.h"
#include "batch/disk_fixity.h"
#include "batch/disk_reading.h"
#include "batch/in_order.h"
#include "batch/label_output.h"
#include "batch/print_options.h"
#include "cli/tool_errors.h"
#include "cli/tool_main.h"
#include "disk_library/library_queries.h"
#include "disk_library/library_report.h"
#include "disk_library/library_service.h"
#include "labels/label_job.h"
#include "platform/machine/environment.h"
#include "platform/machine/failure.h"
#include "platform/machine/replaced_file.h"
#include "platform/printer/render_tool.h"

namespace quillmark {
namespace {

// Turns each subcommand into a call of a handler from kCommands, whose operand counts the handlers
// rely on. Typically a handler opens the library with OpenLibrary, resolves what the user typed to
// disk ids, passes the records it queries to a text function and sends the text to a ToolOutput,
// which has to be committed. add splits its work: ReadToAdd reads and hashes on several threads
// without touching the library, and RecordAdded stores the results in the order given. Handlers
// report trouble by throwing ToolError or UsageError, or by returning a nonzero exit status. serve
// opens no library and becomes another program instead.
constexpr char kTool[] = "quillmark-library";

// The library a command reads, with the SQLite it is read through.
class ToolLibrary {
 public:
  // A library that cannot be opened throws LibraryFault from here, which OpenLibrary turns into a
  // ToolError.
  ToolLibrary(const std::string& path, DiskLibrary::Access access)
      : path_(path), library_(sqlite_, path, access) {}
  Database& database() { return library_.database(); }
  DiskLibrary& library() { return library_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  // Declared before library_ on purpose: members are built in the order of declaration, and
  // library_ is handed this object while it is being built. On destruction library_ goes first.
  SqliteApi sqlite_;
  DiskLibrary library_;
};

// ReadExisting does not mean that nothing is written: export, print and forget open the library
// this way and still change it. The commands that ask for CreateAndWrite are set, add and verify.
ToolLibrary OpenLibrary(DiskLibrary::Access access = DiskLibrary::Access::ReadExisting) {
  const std::optional<std::string> path = LibraryPath(ProcessEnvironment());
  if (!path) throw ToolError{"the disk library is off (QM4_LIBRARY=off) or HOME is not set"};
  try {
    // Returned as a temporary, so the object is built directly in the caller's variable and never
    // moved. That matters because library_ was given sqlite_ at its present address.
    return ToolLibrary(*path, access);
  } catch (const LibraryFault& fault) {
    // Covers faults of the opening alone. A LibraryFault from a later query or write passes
    // through the handlers uncaught, except in add, which does the same conversion for itself.
    throw ToolError{*path + ": " + fault.what()};
  }
}

// The one disk DISK names.
std::int64_t OneDisk(Database& database, const std::string& disk) {
  // A name may fit several disks, since volume names and serial numbers need not be unique.
  // Commands that act on one disk come through here, so that they never pick one by chance.
  const std::vector<std::int64_t> ids = FindDisks(database, disk);
  if (ids.empty()) throw ToolError{"no disk " + disk + " in the library"};
  if (ids.size() > 1) {
    std::string list;
    // Each id brings its own leading space, so the message needs none after "ids": for ids 3 and 7
    // under the name BACKUP it reads "BACKUP names 2 disks (ids 3 7): give the id".
    for (std::int64_t id : ids) list += " " + std::to_string(id);
    throw ToolError{disk + " names " + std::to_string(ids.size()) + " disks (ids" + list +
                    "): give the id"};
  }
  return ids.front();
}

// Where a command's text goes, written as it is made: standard output, or FILE, which takes
// the place of the old one only once the text is whole.
class ToolOutput {
 public:
  // name_ and file_ are both set or both empty, which is why the error messages below may use
  // *name_ once file_ is known to be set.
  explicit ToolOutput(const std::optional<std::string>& file) : name_(file) {
    // Opening happens here, before any text is made, so a FILE that cannot be written ends the
    // command early.
    if (file) file_.emplace(Opened(*file));
  }

  void Write(const std::string& text) {
    if (!file_) {
      // A short count means the stream failed. A full count proves little, since the text may
      // still sit in the stdio buffer; Commit finds out the rest.
      if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) StdoutFailed();
      return;
    }
    try {
      file_->Write(text);
    } catch (const Failure& failure) {
      throw ToolError{"cannot write " + *name_ + ": " + FailureText(failure.error())};
    }
  }

  // Where the text goes, for a helper that writes it.
  int fd() const { return file_ ? file_->fd() : STDOUT_FILENO; }

  // Has to be the last call on the output. When an exception skips it, the text written to FILE so
  // far does not replace the old file.
  void Commit() {
    if (!file_) {
      // Buffered text meets a full disk or a closed pipe only when it is flushed; without this
      // check the command could exit 0 with its output cut short.
      if (std::fflush(stdout) != 0) StdoutFailed();
      return;
    }
    try {
      file_->Commit();
    } catch (const Failure& failure) {
      throw ToolError{"cannot write " + *name_ + ": " + FailureText(failure.error())};
    }
  }

 private:
  // A function of its own so that a Failure from opening is reported with the file's name, in the
  // same words as a failed write or commit.
  static ReplacedFile Opened(const std::string& file) {
    try {
      return ReplacedFile(file);
    } catch (const Failure& failure) {
      throw ToolError{"cannot write " + file + ": " + FailureText(failure.error())};
    }
  }
  [[noreturn]] static void StdoutFailed() { throw ToolError{"cannot write the standard output"}; }

  std::optional<std::string> name_;
  // Empty when the text goes to standard output; Write, fd and Commit each choose their path by
  // it.
  std::optional<ReplacedFile> file_;
};

// Text for the standard output.
void Write(const std::string& text) {
  // Goes through ToolOutput even for plain text, so that a failed write or flush becomes a
  // ToolError and not a silent success.
  ToolOutput out(std::nullopt);
  out.Write(text);
  out.Commit();
}

int List(const CommandLine&) {
  ToolLibrary library = OpenLibrary();
  Write(ListText(ListDisks(library.database())));
  return 0;
}

int Show(const CommandLine& line) {
  ToolLibrary library = OpenLibrary();
  Database& database = library.database();
  const std::int64_t disk = OneDisk(database, line.operands[0]);
  const RecordedRead read = ReadOfDisk(database, disk);
  // The text is gathered whole and written at the end, so a query that throws halfway leaves
  // nothing printed.
  std::string text = ShowText(read, PrintsOfDisk(database, disk));
  if (const std::optional<StoredFixity> fixity = FixityOfDisk(database, disk)) {
    text += FixityText(*fixity);
  }
  text += HistoryText(ReadHistory(database, disk));
  // A failed read gets no full listing, and no remark about it either. A read that succeeded but
  // holds no listing says so, so that --full is not silently without effect.
  if (line.Has("full") && read.failure.empty()) {
    text += read.listing.empty() ? "Every level: not listed on this read\n" : FullListingText(read);
  }
  Write(text);
  return 0;
}

int Set(const CommandLine& line) {
  // Optional, because an empty text is a valid value (it removes the number) and must differ from
  // the option not being given. When the option is repeated the last one counts.
  std::optional<std::string> accession;
  for (const GivenOption& given : line.options) {
    if (given.name == "accession") accession = given.value;
  }
  // Checked before the library is opened with an access that may create it, so a wrong command
  // line leaves no new library behind.
  if (!accession) throw UsageError{"set: nothing to set (--accession TEXT)"};
  ToolLibrary library = OpenLibrary(DiskLibrary::Access::CreateAndWrite);
  Database& database = library.database();
  SetAccession(database, OneDisk(database, line.operands[0]), *accession, kTool);
  return 0;
}

int EventsCommand(const CommandLine& line) {
  ToolLibrary library = OpenLibrary();
  Database& database = library.database();
  // Left empty, it asks for the events of every disk.
  std::optional<std::int64_t> disk;
  if (!line.operands.empty()) disk = OneDisk(database, line.operands[0]);
  Write(EventsText(Events(database, disk)));
  return 0;
}

// What is read and hashed of one disk to add it, on any thread: its read and checksums, and
// why it could not be read or hashed, if it could not, with its image's checksums then.
struct AddedDisk {
  // ReadToAdd leaves one of three states: a read and no fault; a fault and no read; or both, when
  // the disk was read but hashing it then failed. RecordAdded depends on there being a fault
  // whenever there is no read.
  std::optional<DiskRead> read;
  DiskFixity fixity;
  std::optional<std::string> fault;
};

// A block device's image is hashed only with `hashDevices`.
AddedDisk ReadToAdd(const Drives& drives, const std::string& disk, CalendarDate today,
                    bool hashDevices) {
  // Runs on several threads at once, so it keeps its results in its own AddedDisk and leaves the
  // library alone.
  AddedDisk added;
  try {
    // Stored before the hashing starts, so a DiskFault from the next step does not lose the read.
    // The letter 'A' is the same in each call here and in RecordAdded, so they speak of the same
    // source.
    added.read = ReadNamedDisk(drives, disk, 'A', today, kTool, Levels::Every);
    added.fixity =
        HashPlacedDisk(PlaceDisk(drives, disk, 'A'), added.read->source.target, hashDevices);
  } catch (const DiskFault& fault) {
    // Whichever step threw, the checksums are replaced by those of the image alone, if it has any,
    // with an empty list of files.
    added.fault = fault.reason;
    added.fixity = {ImageIfAny(SourceNamed(drives, disk, 'A', kTool).target, hashDevices), {}};
  }
  return added;
}

// Records what was read of `disk`, as it was read; returns the exit status it asks for.
int RecordAdded(ToolLibrary& library, const Drives& drives, const std::string& disk,
                const AddedDisk& added) {
  // Without a fault the read and its checksums are recorded and the function returns inside this
  // block. With a fault, a read that was made is still recorded, and control goes on to record a
  // failed read as well.
  if (added.read) {
    const DiskRead& read = *added.read;
    const std::int64_t readId =
        library.library().RecordRead(read.source, read.catalogue, read.listing.entries);
    if (!added.fault) {
      // The checksums hang on the id of the read just recorded, so the read has to go in first.
      library.library().RecordFixity(readId, added.fixity.image, added.fixity.files, kTool);
      // A partial read is kept with its checksums like a complete one, but the exit status becomes
      // 1.
      if (read.catalogue.complete) return 0;
      std::fprintf(stderr, "%s: %s: partial: some of its directories could not be read\n", kTool,
                   disk.c_str());
      return 1;
    }
  }
  const ReadSource source = SourceNamed(drives, disk, 'A', kTool);
  // Reached only with a fault set, which is what allows *added.fault here.
  const std::int64_t readId = library.library().RecordFailedRead(source, *added.fault);
  // An image that could be hashed keeps its checksums although its contents could not be read as a
  // disk; the list of files is empty.
  if (added.fixity.image) library.library().RecordFixity(readId, added.fixity.image, {}, kTool);
  std::fprintf(stderr, "%s: %s: recorded as unread: %s\n", kTool, disk.c_str(),
               added.fault->c_str());
  return 1;
}

// Records each disk without printing it: read as quillmark-label reads it, with every level
// listed, the disks read and hashed on a thread a processor (--jobs) and recorded in the order
// given. A disk that cannot be read is recorded as such, and said.
int Add(const CommandLine& line) {
  ToolLibrary library = OpenLibrary(DiskLibrary::Access::CreateAndWrite);
  const Drives drives(ProcessEnvironment());
  const CalendarDate today = Today();
  unsigned jobs = ProcessorCount();
  const bool hashDevices = line.Has("hash");
  for (const GivenOption& given : line.options) {
    if (given.name == "jobs") jobs = JobsValue(given.value);
  }
  const std::vector<std::string>& disks = line.operands;
  int status = 0;
  // The first function does the slow work and may finish in any order; the second gets the
  // outcomes by position in the command line, so ids and messages do not depend on which thread
  // was quicker.
  InOrder<AddedDisk>(
      disks.size(), jobs,
      [&](std::size_t i) { return ReadToAdd(drives, disks[i], today, hashDevices); },
      [&](std::size_t i, Outcome<AddedDisk> outcome) {
        try {
          // Keeps the worst status: results of 0, 1, 0 end as 1. One bad disk therefore does not
          // stop the rest.
          status = std::max(status, RecordAdded(library, drives, disks[i], outcome.Take()));
        } catch (const LibraryFault& fault) {
          // A fault of the library itself, unlike one of a disk, ends the whole run, since the
          // disks after it could not be recorded either.
          throw ToolError{library.path() + ": " + fault.what()};
        }
      });
  return status;
}

int SearchCommand(const CommandLine& line) {
  std::string pattern;
  // Operands are joined with single spaces, so search annual report and search "annual report" ask
  // for the same pattern.
  for (const std::string& word : line.operands) pattern += (pattern.empty() ? "" : " ") + word;
  ToolLibrary library = OpenLibrary();
  const std::vector<SearchHit> hits = Search(library.database(), pattern);
  Write(SearchText(hits));
  // Thrown after the text is written, for the sake of the exit status and a message on standard
  // error.
  if (hits.empty()) throw ToolError{"nothing found for " + pattern};
  return 0;
}

// The DFXML of the disks, written by the DFXML helper from each one's image, read again at
// the path it was read from: the library keeps no byte runs, deleted entries or times to the
// precision DFXML gives them. Returns the exit status.
int ExportDfxml(const std::vector<std::string>& given, Database& database,
                const std::vector<std::int64_t>& ids, ToolOutput& out) {
  // Kept in the order of ids. Each disk's read is fetched here just for the path of its image.
  std::vector<std::string> images;
  for (std::int64_t id : ids) images.push_back(ReadOfDisk(database, id).source.target);
  // Tells the writer which command was given, with the disks as typed. Without any, it ends at
  // --dfxml although images then holds those of the whole library.
  std::string commandLine = std::string(kTool) + " export --dfxml";
  for (const std::string& disk : given) commandLine += " " + disk;
  // The helper writes straight to the descriptor, past ToolOutput::Write and the stdio buffer.
  // That keeps the order right because nothing has been written to out before this.
  const int status =
      RunDfxmlWriter(DfxmlWriterArguments(kTool, commandLine, false, images), out.fd());
  // A disk that could not be read is said by the helper; the others are written.
  if (status > 1) throw ToolError{"the DFXML of the disks could not be written"};
  // Status 1 still lets Export commit what was written and pass the 1 on. Anything higher has
  // thrown above, before the commit, so an old FILE stays.
  return status;
}

int Export(const CommandLine& line) {
  // The order of the values matters: the event recorded at the end uses them as an index into its
  // words. If several forms are given, the last one counts.
  enum class Form { Csv, Json, Dfxml } form = Form::Csv;
  std::optional<std::string> file;
  for (const GivenOption& given : line.options) {
    if (given.name == "csv") form = Form::Csv;
    if (given.name == "json") form = Form::Json;
    if (given.name == "dfxml") form = Form::Dfxml;
    if (given.name == "output") file = given.value;
  }
  const bool json = form == Form::Json;
  const std::vector<std::string>& disks = line.operands;
  ToolLibrary library = OpenLibrary();
  // Has to come before the ToolOutput is made, whose commit would put the export in the library's
  // place.
  if (file && IsLibraryFile(library.path(), *file)) {
    throw ToolError{*file + " is the disk library's own file: nothing is written over it"};
  }
  Database& database = library.database();
  std::vector<std::int64_t> ids;
  if (disks.empty()) {
    for (const DiskSummary& disk : ListDisks(database)) ids.push_back(disk.id);
  }
  for (const std::string& disk : disks) {
    // Unlike OneDisk, this accepts a name that fits several disks and exports them all. Nothing
    // removes repeats, so a disk named twice is written twice.
    const std::vector<std::int64_t> found = FindDisks(database, disk);
    if (found.empty()) throw ToolError{"no disk " + disk + " in the library"};
    ids.insert(ids.end(), found.begin(), found.end());
  }
  // Opened once every name has been found, so a mistyped disk ends the command before FILE is
  // touched.
  ToolOutput out(file);
  int status = 0;
  if (form == Form::Dfxml) {
    status = ExportDfxml(disks, database, ids, out);
  } else {
    // A disk at a time: a large library is never held whole.
    out.Write(json ? JsonOpening() : CsvHeader());
    for (std::size_t i = 0; i < ids.size(); ++i) {
      const RecordedRead read = ReadOfDisk(database, ids[i]);
      // JsonRecord is told whether its record is the first of the array; CSV rows need no such
      // help. With no disks, the opening and closing are still written.
      out.Write(json ? JsonRecord(read, i == 0) : CsvRecords(read));
    }
    if (json) out.Write(JsonClosing());
  }
  // Comes before the event, so that the log tells only of exports that were written to their end.
  out.Commit();
  // A library that may only be read is exported all the same, without its log.
  if (!database.ReadOnly()) {
    // In the order of Form: Csv is 0, Json 1, Dfxml 2. A new form needs its word at the same
    // place.
    const char* const words[] = {"csv", "json", "dfxml"};
    // Belongs to no single disk or read, hence the two empty ids. Three disks sent to box.csv are
    // logged as "3 disks to box.csv".
    library.library().RecordEvent(
        {std::nullopt, std::nullopt, EventType::Export, kTool, words[static_cast<int>(form)],
         std::to_string(ids.size()) + " disks to " + file.value_or("the standard output")});
  }
  return status;
}

int Print(const CommandLine& line) {
  PrintChoices choices;
  // Decides two things: which read is chosen, and whether an incomplete one may be printed.
  bool partial = false;
  for (const GivenOption& given : line.options) {
    if (given.name == "partial") partial = true;
    TakePrintOption(given, choices);
  }
  const std::string& disk = line.operands[0];
  const Settings settings = PrintSettings(choices, ProcessEnvironment());
  ToolLibrary library = OpenLibrary();
  Database& database = library.database();
  // A partial read lacks the files of the directories it could not list: its labels would
  // leave them off without a word, unless asked for.
  const RecordedRead read = ReadOfDisk(database, OneDisk(database, disk),
                                       partial ? ReadChoice::Newest : ReadChoice::CompleteFirst);
  Catalogue catalogue = read.catalogue;
  // Tested before completeness and regardless of --partial, since the newest read may be one that
  // failed and has no catalogue to print.
  if (!read.failure.empty()) {
    throw ToolError{disk + " could not be read (" + read.failure +
                    "): there are no labels to print"};
  }
  // CompleteFirst falls back to a partial read when the disk has no complete one, so the choice
  // above does not make this test needless.
  if (!catalogue.complete && !partial) {
    throw ToolError{"the read of " + disk +
                    " is partial (some directories could not be read): --partial prints it"};
  }
  // Labels printed again are a print of the disk like any other, recorded with how it ended.
  const auto recordPrint = [&](PrintOutcome outcome) {
    library.library().RecordPrint(
        read.id, PrintMadeNow(choices.config.value_or("QUILMARK.CFG"), settings, choices.copies,
                              choices.port.value_or("-"), outcome));
  };
  LabelOutput output(choices.port, {.stock = settings.labelSize, .title = catalogue.disk.volume});
  try {
    // LabelJob hands the printer bytes over piece by piece through the bound Write. End stays in
    // the same try, because output that fails as it is closed is as much a failed print as one
    // that fails midway.
    LabelJob(catalogue, settings, choices.copies,
             {.write = std::bind_front(&LabelOutput::Write, &output)});
    output.End();
  } catch (const ToolError&) {
    // Recorded first and then thrown on, so the history keeps the failed attempt and the command
    // still ends with the error.
    recordPrint(PrintOutcome::Failed);
    throw;
  }
  // Means that the output took the labels, not that paper came out. It is recorded before the wait
  // for the queue; a job that goes wrong there is recorded through the callback below.
  recordPrint(PrintOutcome::Printed);
  const JobWait& wait = choices.wait;
  // Without a wait the command succeeds as soon as the labels are handed over, whatever the queue
  // does later.
  if (!wait) return 0;
  return TellJobEnds(kTool, output.Target(), output.AwaitJobEnds(*wait), *wait,
                     [&](const PrintFaultRecord& fault) { RecordPrintFault(database, fault); });
}

// What `verify` finds of one disk's image, recorded as a "fixity verified" event; returns
// whether it is the same.
bool VerifyDisk(DiskLibrary& library, std::int64_t diskId, const std::string& disk) {
  Database& database = library.database();
  const std::optional<StoredFixity> stored = FixityOfDisk(database, diskId, disk);
  // Nothing to compare counts as not the same for the exit status, but no event is recorded, as no
  // image was hashed.
  if (!stored) {
    std::printf("%s: no checksums recorded\n", disk.c_str());
    return false;
  }
  std::string outcome = "same";
  std::string detail = stored->target;
  try {
    // Hashes the image now at the stored path and keeps the names of the checksums that differ.
    // Were md5 and sha1 returned for a.img, the detail would read "a.img: md5 sha1 differ".
    const std::vector<std::string> changed =
        ChangedChecksums(stored->digests, FixityRows(HashImageAt(stored->target)));
    if (!changed.empty()) {
      outcome = "changed";
      detail += ":";
      for (const std::string& algorithm : changed) detail += " " + algorithm;
      detail += " differ";
    }
  } catch (const Failure&) {
    // Stands for any Failure while hashing, so an image that is there but cannot be read is called
    // missing too.
    outcome = "missing";
  }
  // Recorded for "same" as well, so the log shows when an image was last found unchanged.
  library.RecordEvent({diskId, stored->readId, EventType::FixityVerified, kTool, outcome, detail});
  std::printf("%s: %s (%s)\n", disk.c_str(), outcome.c_str(), detail.c_str());
  return outcome == "same";
}

int Verify(const CommandLine& line) {
  ToolLibrary library = OpenLibrary(DiskLibrary::Access::CreateAndWrite);
  Database& database = library.database();
  const bool all = line.Has("all");
  // True in the two wrong cases: --all together with disks (true == true), and neither of them
  // (false == false).
  if (all == !line.operands.empty()) {
    throw UsageError{"usage: quillmark-library verify DISK... | --all"};
  }
  std::vector<std::pair<std::int64_t, std::string>> disks;
  if (all) {
    for (const DiskSummary& disk : ListDisks(database)) {
      // With --all there is no typed name, so the id serves as the name in the printed lines.
      disks.push_back({disk.id, std::to_string(disk.id)});
    }
  }
  // Names are resolved before the first image is hashed, so an unknown or ambiguous one ends the
  // command with nothing verified or recorded.
  for (const std::string& disk : line.operands) disks.push_back({OneDisk(database, disk), disk});
  bool same = true;
  // VerifyDisk stands on the left of && so that it runs for each disk; the other way round, the
  // first difference would end the checking.
  for (const auto& [id, disk] : disks) same = VerifyDisk(library.library(), id, disk) && same;
  // VerifyDisk prints with printf and ignores its result; a failed write is caught here, once for
  // them all.
  if (std::fflush(stdout) != 0) throw ToolError{"cannot write the standard output"};
  return same ? 0 : 1;
}

int DuplicatesCommand(const CommandLine&) {
  ToolLibrary library = OpenLibrary();
  Write(DuplicatesText(Duplicates(library.database())));
  return 0;
}

int Forget(const CommandLine& line) {
  ToolLibrary library = OpenLibrary();
  Database& database = library.database();
  // OneDisk throws for an ambiguous name, so a volume name shared by two disks removes neither of
  // them.
  ForgetDisk(database, OneDisk(database, line.operands[0]), kTool);
  return 0;
}

// The web pages are served by a helper of their own, so that only it loads the HTTP server
// library: the command becomes it, with the same options. It draws labels with the render
// tool beside this program.
int Serve(const CommandLine& line) {
  std::vector<std::string> arguments;
  for (const GivenOption& given : line.options) {
    arguments.push_back("--" + std::string(given.name));
    // read-only is the one option of kServeOptions without a value. Another such flag has to be
    // excepted here too, or the helper gets an empty argument after it.
    if (given.name != "read-only") arguments.push_back(given.value);
  }
  ::setenv("QM4_RENDER", RenderToolFor(ProcessEnvironment()).c_str(), 1);
  // Does not come back, hence no return statement. QM4_RENDER has to be in the environment before
  // this, for the helper to find it there.
  BecomeHelper("quillmark-web", arguments);
}

// These are passed on by name, so the helper has to know each of them under the same name.
constexpr ToolOption kServeOptions[] = {
    {"listen", 0, "ADDR:PORT", "listen there (default: 127.0.0.1 and ::1 at a free port)"},
    {"read-only", 0, "", "offer no comment fields and no print button"},
    kPortOption,
};

// Export compares these names as plain strings; one renamed here but not there would be accepted
// and then ignored.
constexpr ToolOption kExportOptions[] = {
    {"csv", 0, "", "CSV (RFC 4180, with a header row; the default)"},
    {"json", 0, "", "JSON"},
    {"dfxml", 0, "", "DFXML, each disk's image read again where it was read from"},
    {"output", 'o', "FILE", "write to FILE instead of standard output"},
};

// The shared options are taken by TakePrintOption, as in quillmark-label; partial is handled in
// Print itself.
constexpr ToolOption kPrintOptions[] = {
    kStockOption,  kFormatOption,
    kCopiesOption, kConfigOption,
    kPortOption,   kWaitOption,
    kNoWaitOption, {"partial", 0, "", "print a partial read (the newest read, partial or not)"},
};

constexpr ToolOption kShowOptions[] = {
    {"full", 0, "", "list every entry at every level too, with its long name"},
};

constexpr ToolOption kAddOptions[] = {
    kJobsOption,
    {"hash", 0, "", "hash a block device's whole disk too (a minute for a floppy drive)"},
};

constexpr ToolOption kVerifyOptions[] = {
    {"all", 0, "", "verify every disk"},
};

constexpr ToolOption kSetOptions[] = {
    {"accession", 0, "TEXT", "the disk's accession number (empty to remove it)"},
};

// Each entry gives the name, the usage, the help, the options, the least and greatest number of
// operands, and the handler. Show, Set, Print and Forget read operands[0] unchecked because their
// entries demand exactly one. verify allows none, for --all, and checks the combination itself.
constexpr ToolCommand kCommands[] = {
    {"list",
     "list",
     "Lists the disks, the one read last first: id, volume, serial number, entries and reads,\n"
     "and when it was read; \"partial\" marks a disk whose every read is partial.\n",
     {},
     0,
     0,
     List},
    {"show", "show DISK [--full]",
     "Shows the read of a disk: its UUID and accession number, its newest complete read, or\n"
     "its newest partial read (marked) when none is complete; its rows, each by its path\n"
     "(DIR\\NAME, or NAME in the root), with their comments, and its disk comments. A row or\n"
     "disk comment line left empty takes the comment typed on an earlier read, said with the\n"
     "read's time. --full lists every entry at every level as well, with its long name. DISK\n"
     "is the id list shows, the UUID, the accession number, the path of the image it was\n"
     "read from, the serial number or the volume name.\n",
     kShowOptions, 1, 1, Show},
    {"add", "add [--hash] [--jobs N] DISK...",
     "Records each disk (an image file, a block device, a directory, or A: for a drive of\n"
     "Quillmark) without printing it: its catalogue, every entry at every level, and the\n"
     "checksums (MD5, SHA-1, SHA-256) of its image (of a block device only with --hash) and\n"
     "of each of its files. A disk that cannot be read is recorded as unread, with why and\n"
     "its image's checksums. Exits 1 when one could not be read whole. The disks are read and "
     "hashed N at a time (--jobs, one a\n"
     "processor by default) and recorded in the order given.\n",
     kAddOptions, 1, kAnyOperands, Add},
    {"verify", "verify DISK... | --all",
     "Hashes the image of each disk again at the path it was read from, and records and\n"
     "says what it finds: same, changed (which checksums differ) or missing. Exits 1 when\n"
     "one is not the same or has no checksums recorded.\n",
     kVerifyOptions, 0, kAnyOperands, Verify},
    {"duplicates",
     "duplicates",
     "Lists the files found on more than one disk, by the SHA-256 of their bytes, with every\n"
     "place they are: the disk, the file's path, and where the disk was read from.\n",
     {},
     0,
     0,
     DuplicatesCommand},
    {"set", "set DISK --accession TEXT",
     "Gives a disk its accession number, searchable and shown by list and show.\n", kSetOptions, 1,
     1, Set},
    {"events",
     "events [DISK]",
     "Lists the event log, oldest first, of every disk or of DISK: each read (complete,\n"
     "partial, failed and why), comment, print, accession number set and forget, when, by\n"
     "which program, how it ended.\n",
     {},
     0,
     1,
     EventsCommand},
    {"search",
     "search PATTERN",
     "Finds files and comments on every read of every disk. A PATTERN with * or ? is\n"
     "a DOS wildcard over file names (*.TXT); otherwise each word must start a word of a file\n"
     "name, a file comment or a disk comment. Prints the disk (id and volume) and the path of\n"
     "each hit (DIR\\NAME, or NAME in the root). Exits 1 when nothing is found.\n",
     {},
     1,
     kAnyOperands,
     SearchCommand},
    {"export", "export [--csv|--json|--dfxml] [-o FILE] [DISK...]",
     "Writes the read show shows of each disk named (of every disk without one) as CSV (RFC\n"
     "4180, with a header row; the default) or JSON, to standard output or to FILE; or the\n"
     "DFXML of each disk's image, read again at the path it was read from, as\n"
     "quillmark-catalogue --dfxml writes it. Exits 1 when an image could not be read (the\n"
     "others are written).\n",
     kExportOptions, 0, kAnyOperands, Export},
    {"print",
     "print DISK [--stock N] [--format N] [--copies N] [--config FILE] [--port TARGET]"
     " [--partial]\n"
     "            [--wait SECONDS | --no-wait]",
     "Prints the labels of the read show shows, with its comments, without the disk: the\n"
     "bytes Print Label sends for the same catalogue and settings. The settings are those of\n"
     "FILE (the QUILMARK.CFG Quillmark starts on unless given), the stock (label size 1-6) and\n"
     "format (1-4) as given; TARGET is any printer target (a file, a device, |command,\n"
     "pdf:FILE, png:DIR); without one the labels go to standard output. A partial read is\n"
     "refused; --partial prints the newest read, partial or not. A print queue's job is\n"
     "waited for up to 60 seconds (--wait SECONDS, or --no-wait): one that ends without\n"
     "printing is said and recorded, exit status 1; one still unended, exit status 4.\n",
     kPrintOptions, 1, 1, Print},
    {"forget",
     "forget DISK",
     "Removes a disk and every read of it from the library.\n",
     {},
     1,
     1,
     Forget},
    {"serve", "serve [--listen ADDR:PORT] [--read-only] [--port TARGET]",
     "Serves the library as web pages until stopped (Ctrl+C): the collection, search, each\n"
     "disk with its every level, events and downloads, its labels as they print, and the\n"
     "duplicates; a file or disk comment typed there is recorded, and \"Print labels\" prints\n"
     "to TARGET. It listens on 127.0.0.1 and ::1 at a free port unless --listen names an\n"
     "address; any other than loopback takes the access token printed with its URL.\n"
     "--read-only offers no comment fields and no print button.\n",
     kServeOptions, 0, 0, Serve},
};

// The usage line and the options are left empty here, because each command brings its own.
constexpr ToolDescription kDescription{
    kTool,
    {},
    "The disk library Quillmark keeps of every disk read and every comment typed (the file\n"
    "QM4_LIBRARY names, else $XDG_DATA_HOME/quillmark/library.sqlite).\n",
    {},
    kCommands};

}  // namespace
}  // namespace quillmark

// No function to run is passed, unlike in a tool without commands: the handler comes from
// kCommands.
int main(int argc, char** argv) {
  return quillmark::RunTool(argc, argv, quillmark::kDescription);
}
