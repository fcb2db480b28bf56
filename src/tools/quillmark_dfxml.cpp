// quillmark-dfxml [--hash] DISK...: writes one DFXML document of the FAT disks named on standard
// output: each image and its hashes, the volume, and every file and directory at every level,
// deleted ones too, with its times, where its data lies and its hashes (a block device is
// hashed whole only with --hash). quillmark-catalogue --dfxml becomes this helper, so that
// only it loads libxml2 and the hashing library, and it speaks as quillmark-catalogue does:
// exits 1 when a DISK could not be read (said on standard error, the others still written),
// 2 on a wrong command line.
#include <unistd.h>

#include <cstdio>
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

// The program the user ran, whose words these are.
constexpr char kTool[] = "quillmark-catalogue";
constexpr ToolOption kOptions[] = {
    {"hash", 0, "", "hash a block device too (a whole disk read)"},
};
constexpr ToolDescription kDescription{
    "quillmark-dfxml", "usage: quillmark-dfxml [--hash] DISK...\n",
    "Writes the DFXML of each DISK for quillmark-catalogue --dfxml; see quillmark-dfxml(1).\n",
    kOptions};

// Every disk into one document, one after another: each is hashed and walked whole, so the
// disks are not read side by side.
int Run(const CommandLine& line) {
  bool hashDevices = false;
  for (const GivenOption& given : line.options) hashDevices = hashDevices || given.name == "hash";
  const std::vector<std::string>& disks = line.operands;
  if (disks.empty()) throw UsageError{"no DISK given"};
  const Drives drives(ProcessEnvironment());
  std::string commandLine = std::string(kTool) + " --dfxml";
  for (const std::string& disk : disks) commandLine += " " + disk;
  DfxmlDocument document(STDOUT_FILENO, kTool, commandLine);
  int status = 0;
  for (const std::string& disk : disks) {
    try {
      const PlacedDisk placed = PlaceDisk(drives, disk, 'A');
      WriteDiskDfxml(document, placed.drives.Target(placed.letter), disk, hashDevices);
    } catch (const DiskFault& fault) {
      std::fprintf(stderr, "%s: %s\n", kTool, FaultWords(drives, disk, fault).c_str());
      status = 1;
    } catch (const Failure& failure) {
      std::fprintf(stderr, "%s: %s\n", kTool,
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
