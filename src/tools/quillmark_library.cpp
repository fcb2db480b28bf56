// quillmark-library: the disk library Quillmark keeps of every disk read and every comment
// typed, from the command line: list the disks, show one, search them all, export them as
// CSV or JSON, forget one. The library is the file Quillmark itself uses (QM4_LIBRARY, else
// $XDG_DATA_HOME/quillmark/library.sqlite). Exits 0 when done, 1 when the library or a disk
// cannot be found or read, 2 on a wrong command line.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "batch/label_output.h"
#include "batch/label_settings.h"
#include "batch/tool_errors.h"
#include "batch/tool_main.h"
#include "batch/tool_options.h"
#include "library/library_queries.h"
#include "library/library_report.h"
#include "library/library_service.h"
#include "platform/machine/environment.h"

namespace quillmark {
namespace {

constexpr char kTool[] = "quillmark-library";

// The library a command reads, with the SQLite it is read through.
class ToolLibrary {
 public:
  explicit ToolLibrary(const std::string& path)
      : library_(sqlite_, path, DiskLibrary::Access::ReadExisting) {}
  Database& database() { return library_.database(); }

 private:
  SqliteApi sqlite_;
  DiskLibrary library_;
};

ToolLibrary OpenLibrary() {
  const std::optional<std::string> path = LibraryPath(ProcessEnvironment());
  if (!path) throw ToolError{"the disk library is off (QM4_LIBRARY=off) or HOME is not set"};
  try {
    return ToolLibrary(*path);
  } catch (const LibraryFault& fault) {
    throw ToolError{*path + ": " + fault.what()};
  }
}

// The one disk DISK names.
std::int64_t OneDisk(Database& database, const std::string& disk) {
  const std::vector<std::int64_t> ids = FindDisks(database, disk);
  if (ids.empty()) throw ToolError{"no disk " + disk + " in the library"};
  if (ids.size() > 1) {
    std::string list;
    for (std::int64_t id : ids) list += " " + std::to_string(id);
    throw ToolError{disk + " names " + std::to_string(ids.size()) + " disks (ids" + list +
                    "): give the id"};
  }
  return ids.front();
}

void Write(const std::string& text, const std::optional<std::string>& file) {
  if (!file) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (std::fflush(stdout) != 0) throw ToolError{"cannot write the standard output"};
    return;
  }
  std::ofstream out(*file, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) throw ToolError{"cannot write " + *file + ": " + std::strerror(errno)};
}

int List(const std::vector<std::string>&) {
  ToolLibrary library = OpenLibrary();
  Write(ListText(ListDisks(library.database())), std::nullopt);
  return 0;
}

int Show(const std::vector<std::string>& arguments) {
  ToolLibrary library = OpenLibrary();
  Database& database = library.database();
  Write(ShowText(NewestRead(database, OneDisk(database, arguments[0]))), std::nullopt);
  return 0;
}

int SearchCommand(const std::vector<std::string>& arguments) {
  std::string pattern;
  for (const std::string& word : arguments) pattern += (pattern.empty() ? "" : " ") + word;
  ToolLibrary library = OpenLibrary();
  const std::vector<SearchHit> hits = Search(library.database(), pattern);
  Write(SearchText(hits), std::nullopt);
  if (hits.empty()) throw ToolError{"nothing found for " + pattern};
  return 0;
}

int Export(const std::vector<std::string>& arguments) {
  bool json = false;
  std::optional<std::string> file;
  std::vector<std::string> disks;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--csv" || argument == "--json") {
      json = argument == "--json";
    } else if (argument == "-o") {
      if (++i == arguments.size()) throw UsageError{"-o needs a file"};
      file = arguments[i];
    } else if (argument.size() > 1 && argument[0] == '-') {
      throw UsageError{"unknown option " + argument};
    } else {
      disks.push_back(argument);
    }
  }
  ToolLibrary library = OpenLibrary();
  Database& database = library.database();
  std::vector<std::int64_t> ids;
  if (disks.empty()) {
    for (const DiskSummary& disk : ListDisks(database)) ids.push_back(disk.id);
  }
  for (const std::string& disk : disks) {
    const std::vector<std::int64_t> found = FindDisks(database, disk);
    if (found.empty()) throw ToolError{"no disk " + disk + " in the library"};
    ids.insert(ids.end(), found.begin(), found.end());
  }
  std::vector<RecordedRead> reads;
  for (std::int64_t id : ids) reads.push_back(NewestRead(database, id));
  Write(json ? ExportJson(reads) : ExportCsv(reads), file);
  return 0;
}

int Print(const std::vector<std::string>& arguments) {
  std::optional<std::string> disk, config, port;
  std::optional<int> stock, format;
  int copies = 1;
  JobWait wait = kJobEndWait;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (ReadWaitOption(arguments, i, wait)) {
      continue;
    } else if (argument == "--stock") {
      stock = NumberOption(arguments, i, 6);
    } else if (argument == "--format") {
      format = NumberOption(arguments, i, 4);
    } else if (argument == "--copies") {
      copies = NumberOption(arguments, i, 99);
    } else if (argument == "--config") {
      config = OptionText(arguments, i);
    } else if (argument == "--port") {
      port = OptionText(arguments, i);
    } else if (argument.size() > 1 && argument[0] == '-') {
      throw UsageError{"unknown option " + argument};
    } else if (disk) {
      throw UsageError{"one DISK only"};
    } else {
      disk = argument;
    }
  }
  if (!disk) throw UsageError{"print needs a DISK"};
  Settings settings = ToolSettings(config, ProcessEnvironment());
  if (stock) settings.labelSize = *stock;
  if (format) settings.labelFormat = *format;
  ToolLibrary library = OpenLibrary();
  Database& database = library.database();
  const Catalogue catalogue = NewestRead(database, OneDisk(database, *disk)).catalogue;
  LabelOutput output(port, {.stock = settings.labelSize, .title = catalogue.disk.volume});
  output.Write(LabelJob(catalogue, settings, copies));
  output.End();
  if (!wait) return 0;
  return TellJobEnds(kTool, output.Target(), output.AwaitJobEnds(*wait), *wait,
                     [&](const PrintFaultRecord& fault) { RecordPrintFault(database, fault); });
}

int Forget(const std::vector<std::string>& arguments) {
  ToolLibrary library = OpenLibrary();
  Database& database = library.database();
  ForgetDisk(database, OneDisk(database, arguments[0]));
  return 0;
}

struct Command {
  const char* name;
  const char* usage;
  const char* help;
  std::size_t fewest, most;                     // operands
  int (*run)(const std::vector<std::string>&);  // the exit status
};

constexpr std::size_t kAny = 1000;
constexpr Command kCommands[] = {
    {"list", "list",
     "Lists the disks, the one read last first: id, volume, serial number,\n"
     "entries and reads, and when it was last read.\n",
     0, 0, List},
    {"show", "show DISK",
     "Shows the newest read of a disk: its rows, each by its path (DIR\\NAME, or NAME in the\n"
     "root), with their comments, and its disk comments. DISK is the id list shows, the serial\n"
     "number or the volume name.\n",
     1, 1, Show},
    {"search", "search PATTERN",
     "Finds files and comments on every disk. A PATTERN with * or ? is\n"
     "a DOS wildcard over file names (*.TXT); otherwise each word must start a word of a file\n"
     "name, a file comment or a disk comment. Prints the disk (id and volume) and the path of\n"
     "each hit (DIR\\NAME, or NAME in the root). Exits 1 when nothing is found.\n",
     1, kAny, SearchCommand},
    {"export", "export [--csv|--json] [-o FILE] [DISK...]",
     "Writes the newest read of each disk named (of every disk without one) as CSV (RFC 4180,\n"
     "with a header row; the default) or JSON, to standard output or to FILE.\n",
     0, kAny, Export},
    {"print",
     "print DISK [--stock N] [--format N] [--copies N] [--config FILE] [--port TARGET]\n"
     "            [--wait SECONDS | --no-wait]",
     "Prints the labels of the newest read of a disk with its comments, without the disk: the\n"
     "bytes Print Label sends for the same catalogue and settings. The settings are those of\n"
     "FILE (the QUILMARK.CFG Quillmark starts on unless given), the stock (label size 1-6) and\n"
     "format (1-4) as given; TARGET is any printer target (a file, a device, |command,\n"
     "pdf:FILE, png:DIR); without one the labels go to standard output. A print queue's job\n"
     "is waited for up to 60 seconds (--wait SECONDS, or --no-wait): one that ends without\n"
     "printing is said and recorded, exit status 1; one still unended, exit status 3.\n",
     1, kAny, Print},
    {"forget", "forget DISK", "Removes a disk and every read of it from the library.\n", 1, 1,
     Forget},
};

std::string UsageText() {
  std::string text = "usage:\n";
  for (const Command& command : kCommands) {
    text += std::string("  ") + kTool + " " + command.usage + "\n";
  }
  return text + "  " + kTool + " --help | --version\nEach command takes --help.\n";
}

void PrintUsage(std::FILE* out) {
  std::fputs(UsageText().c_str(), out);
}

bool WantsHelp(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") return true;
  }
  return false;
}

int Run(const std::vector<std::string>& arguments) {
  if (arguments.empty()) throw UsageError{"no command given"};
  if (arguments[0] == "--help" || arguments[0] == "-h") {
    PrintUsage(stdout);
    return 0;
  }
  for (const Command& command : kCommands) {
    if (arguments[0] != command.name) continue;
    const std::vector<std::string> operands(arguments.begin() + 1, arguments.end());
    if (WantsHelp(operands)) {
      std::printf("Usage: %s %s\n%s", kTool, command.usage, command.help);
      return 0;
    }
    if (operands.size() < command.fewest || operands.size() > command.most) {
      throw UsageError{std::string("usage: ") + kTool + " " + command.usage};
    }
    return command.run(operands);
  }
  throw UsageError{"unknown command " + arguments[0]};
}

}  // namespace
}  // namespace quillmark

int main(int argc, char** argv) {
  return quillmark::ToolMain(argc, argv, quillmark::kTool, quillmark::UsageText(), quillmark::Run);
}
