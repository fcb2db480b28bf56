// quillmark-catalogue [--json | --csv | --dfxml [--hash]] [--full] [--jobs N] [DISK...]: reads each
// DISK (an image file, a block device or a directory by its path; a drive of Quillmark by its
// letter alone, "A:"; drive A when none is named) as Read Drive does, the root and two levels of
// sub-directories sorted by name, and prints the catalogues on standard output without a screen:
// the volume, the counts and the space, then one line per entry with its name, size, date, time and
// attribute letters; or all of them as CSV or JSON, as quillmark-library exports reads.
// --full lists every level, with no limit on the entries, and each entry's long name. The
// disks are read on a thread a processor (--jobs), and printed in the order given. --dfxml
// writes one DFXML document of the FAT disks instead: the image and its hashes, the volume, and
// every file and directory at every level, deleted ones too, with its times, where its data
// lies and its hashes (a block device is hashed whole only with --hash).
// Drives are mapped as for Quillmark itself (QM4_A .. QM4_Z). Exits 1 when a DISK holds no
// readable disk (said on standard error, the others still printed), else 2, with a warning
// on standard error, when some directory of a disk could not be read: the catalogue is
// printed, but its entries are missing; 2 also on a wrong command line.

#include <cstdio>
#include <string>
#include <vector>

#include "batch/become_helper.h"
#include "batch/dfxml_writer.h"
#include "batch/disk_reading.h"
#include "batch/full_report.h"
#include "batch/in_order.h"
#include "cli/tool_errors.h"
#include "cli/tool_main.h"
#include "disk_library/library_report.h"
#include "platform/machine/environment.h"
#include "platform/text/cp437.h"
#include "records/entry_texts.h"
#include "records/full_listing.h"

namespace quillmark {
namespace {

constexpr char kTool[] = "quillmark-catalogue";
constexpr ToolOption kOptions[] = {
    {"json", 0, "", "print the catalogues as JSON, as quillmark-library exports reads"},
    {"csv", 0, "", "print them as CSV, as quillmark-library exports reads"},
    {"full", 0, "", "list every level of every disk, and the long names"},
    {"dfxml", 0, "", "write DFXML: every file and directory, deleted ones too, with its hashes"},
    {"hash", 0, "", "with --dfxml, hash a block device too (a whole disk read)"},
    kJobsOption,
};

constexpr ToolDescription kDescription{
    kTool,
    "usage: quillmark-catalogue [--json | --csv | --dfxml [--hash]] [--full] [--jobs N] "
    "[DISK...]\n",
    "Prints the catalogue of each DISK (an image file, a block device or a directory;\n"
    "A: for a drive of Quillmark, drive A when none is named), read as Quillmark's Read\n"
    "Drive reads it; drives are mapped by QM4_A .. QM4_Z. --full lists every level, and\n"
    "the long names (VFAT long names, the host's names of a directory).\n",
    kOptions};

enum class Form { Text, Csv, Json, Dfxml };

struct Options {
  Form form = Form::Text;
  bool full = false;
  bool hashDevices = false;
  unsigned jobs = ProcessorCount();
  std::vector<std::string> disks;
};

// The names keep their CP437 bytes, but not the control bytes a terminal would act on.
void PrintHeader(const DiskInfo& disk) {
  std::printf("Volume: %s\nRead: %s\nFiles: %d\nFree: %d\nTotal: %d\n",
              PrintableText(disk.volume).c_str(), ReadDateText(disk.readDate).c_str(),
              disk.filesRead, disk.freeBytes, disk.totalBytes);
}

void PrintRow(const FileEntry& entry, const std::string& after) {
  std::printf("%s  %s%s\n", PrintableText(FileListLine(entry)).c_str(),
              AttributeLetters(entry.attributes).c_str(), after.c_str());
}

void PrintCatalogue(const Catalogue& catalogue) {
  PrintHeader(catalogue.disk);
  for (int row = 1; row <= catalogue.count; ++row) PrintRow(catalogue.row(row), "");
}

// Every entry, each with its path in long names after the attributes.
void PrintFullListing(const DiskInfo& disk, const FullListing& listing) {
  PrintHeader(disk);
  for (const ListedEntry& entry : listing.entries) {
    PrintRow(entry.row, "  " + PrintableText(Utf8ToCp437(entry.longPath, '?')));
  }
}

Options ReadOptions(const CommandLine& line) {
  Options options;
  for (const GivenOption& given : line.options) {
    if (given.name == "full") options.full = true;
    if (given.name == "json") options.form = Form::Json;
    if (given.name == "csv") options.form = Form::Csv;
    if (given.name == "dfxml") options.form = Form::Dfxml;
    if (given.name == "hash") options.hashDevices = true;
    if (given.name == "jobs") options.jobs = JobsValue(given.value);
  }
  options.disks = line.operands;
  if (options.disks.empty()) options.disks.push_back("A:");
  return options;
}

// A disk that is not a drive is named by its path; a drive, as it always was, by its letter.
std::string DiskWords(const std::string& disk) {
  return DriveNamed(disk) ? "the disk in drive " + disk.substr(0, 1) : disk;
}

// What was read of the disks, for the CSV and JSON that follow them all.
struct Reads {
  std::vector<RecordedRead> catalogues;
  std::vector<NamedListing> listings;
};

// What is read of one disk, on any thread.
struct DiskReading {
  DiskRead read;
  FullListing listing;
};

DiskReading ReadOne(const Options& options, const Drives& drives, const std::string& disk,
                    CalendarDate today) {
  DiskRead read = ReadNamedDisk(drives, disk, 'A', today, kTool,
                                options.full ? Levels::Every : Levels::LabelRows);
  FullListing listing = std::move(read.listing);
  return {std::move(read), std::move(listing)};
}

// Prints one disk as text, or keeps it for CSV and JSON; returns the exit status it asks for
// (see the top of this file).
int TakeDisk(const Options& options, const std::string& disk, DiskReading reading, Reads& reads) {
  const Catalogue& catalogue = reading.read.catalogue;
  if (options.form == Form::Text) {
    if (options.disks.size() > 1) {
      std::printf("%sDisk: %s\n", reads.catalogues.empty() ? "" : "\n", disk.c_str());
    }
    if (options.full) {
      PrintFullListing(catalogue.disk, reading.listing);
    } else {
      PrintCatalogue(catalogue);
    }
  }
  const bool complete = catalogue.complete && reading.listing.complete;
  RecordedRead& recorded = reads.catalogues.emplace_back();
  recorded.source = reading.read.source;
  recorded.catalogue = catalogue;
  reads.listings.push_back({disk, catalogue.disk.volume, std::move(reading.listing)});
  if (complete) return 0;
  std::fflush(stdout);
  std::fprintf(stderr, "%s: warning: %s could not be read completely; entries are missing\n", kTool,
               DiskWords(disk).c_str());
  return 2;
}

int Run(const CommandLine& line) {
  const Options options = ReadOptions(line);
  // A listing of every level runs to megabytes: written in large pieces, not 4 KB ones.
  static char output[64 * 1024];
  std::setvbuf(stdout, output, _IOFBF, sizeof output);
  const Drives drives(ProcessEnvironment());
  // DFXML is written by a helper of its own, so that libxml2 and the hashing are loaded only
  // where they are used: the catalogue becomes it, with the same disks.
  if (options.form == Form::Dfxml) {
    std::string commandLine = std::string(kTool) + " --dfxml";
    for (const std::string& disk : options.disks) commandLine += " " + disk;
    BecomeDfxmlWriter(DfxmlWriterArguments(kTool, commandLine, options.hashDevices, options.disks));
  }
  const CalendarDate today = Today();
  Reads reads;
  int status = 0;
  InOrder<DiskReading>(
      options.disks.size(), options.jobs,
      [&](std::size_t i) { return ReadOne(options, drives, options.disks[i], today); },
      [&](std::size_t i, Outcome<DiskReading> outcome) {
        const std::string& disk = options.disks[i];
        try {
          if (TakeDisk(options, disk, outcome.Take(), reads) == 2 && status == 0) status = 2;
        } catch (const DiskFault& fault) {
          std::fflush(stdout);
          std::fprintf(stderr, "%s: %s\n", kTool, FaultWords(drives, disk, fault).c_str());
          status = 1;
        }
      });
  if (options.form == Form::Text) return status;
  const bool json = options.form == Form::Json;
  const std::string text =
      options.full ? (json ? FullJson(reads.listings) : FullCsv(reads.listings))
                   : (json ? ExportJson(reads.catalogues) : ExportCsv(reads.catalogues));
  std::fwrite(text.data(), 1, text.size(), stdout);
  return status;
}

}  // namespace
}  // namespace quillmark

int main(int argc, char** argv) {
  return quillmark::RunTool(argc, argv, quillmark::kDescription, quillmark::Run);
}
