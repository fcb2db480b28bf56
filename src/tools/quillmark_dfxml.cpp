// quillmark-dfxml [--tool TOOL] [--command-line LINE] [--hash] DISK...: writes one DFXML
// document of the FAT disks named on standard output: each image and its hashes, the volume,
// and every file and directory at every level, deleted ones too, with its times, where its
// data lies and its hashes (a block device is hashed whole only with --hash). The tools that
// write DFXML (quillmark-catalogue --dfxml, quillmark-library export --dfxml) run this helper
// (see batch/dfxml_writer.h), so that only it loads libxml2 and the hashing library, and it
// speaks as the TOOL that runs it: exits 1 when a DISK could not be read (said on standard
// error, the others still written), 2 on a wrong command line.
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "batch/disk_reading.h"
#include "cli/tool_errors.h"
#include "cli/tool_main.h"
#include "dfxml/disk_dfxml.h"
#include "platform/machine/environment.h"
#include "platform/machine/failure.h"

namespace quillmark {
namespace {

constexpr ToolOption kOptions[] = {
    {"hash", 0, "", "hash a block device too (a whole disk read)"},
    {"tool", 0, "TOOL", "the program the user ran, whose words these are"},
    {"command-line", 0, "LINE", "the command line the document's creator gives"},
};
constexpr ToolDescription kDescription{
    "quillmark-dfxml",
    "usage: quillmark-dfxml [--tool TOOL] [--command-line LINE] [--hash] DISK...\n",
    "Writes the DFXML of each DISK for quillmark-catalogue --dfxml and quillmark-library\n"
    "export --dfxml; see quillmark-dfxml(1).\n",
    kOptions};

// Every disk into one document, one after another: each is hashed and walked whole, so the
// disks are not read side by side.
int Run(const CommandLine& line) {
  bool hashDevices = false;
  std::string tool = "quillmark-dfxml";
  std::optional<std::string> commandLine;
  for (const GivenOption& given : line.options) {
    if (given.name == "hash") hashDevices = true;
    if (given.name == "tool") tool = given.value;
    if (given.name == "command-line") commandLine = given.value;
  }
  const std::vector<std::string>& disks = line.operands;
  if (disks.empty()) throw UsageError{"no DISK given"};
  if (!commandLine) {
    commandLine = tool;
    for (const std::string& disk : disks) *commandLine += " " + disk;
  }
  const Drives drives(ProcessEnvironment());
  DfxmlDocument document(STDOUT_FILENO, tool, *commandLine);
  int status = 0;
  for (const std::string& disk : disks) {
    try {
      const PlacedDisk placed = PlaceDisk(drives, disk, 'A');
      WriteDiskDfxml(document, placed.drives.Target(placed.letter), disk, hashDevices);
    } catch (const DiskFault& fault) {
      std::fprintf(stderr, "%s: %s\n", tool.c_str(), FaultWords(drives, disk, fault).c_str());
      status = 1;
    } catch (const Failure& failure) {
      std::fprintf(stderr, "%s: %s\n", tool.c_str(),
                   FaultWords(drives, disk, DiskFault{FailureReason(failure)}).c_str());
      status = 1;
    }
  }
  document.Finish();
  return status;
}

}  // namespace
}  // namespace quillmark

int main(int argc, char** argv) {
  return quillmark::RunTool(argc, argv, quillmark::kDescription, quillmark::Run);
}
