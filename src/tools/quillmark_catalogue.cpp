// quillmark-catalogue [DRIVE]: reads the disk in a drive (A unless named) as Read Drive does,
// the root and two levels of sub-directories sorted by name, and prints the catalogue on
// standard output without a screen: the volume, the counts and the space, then one line per
// entry with its name, size, date, time and attribute letters. Drives are mapped as for
// Quillmark itself (QM4_A .. QM4_Z). Exits 1 when the drive holds no readable disk, and 2,
// with a warning on standard error, when some directory of the disk could not be read: the
// catalogue is printed, but its entries are missing.
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/file_list_view.h"
#include "catalogue/read_catalogue.h"
#include "platform/disk/dos.h"
#include "platform/disk/dos_files.h"
#include "platform/disk/drives.h"
#include "platform/disk/images/unpack_tool.h"
#include "platform/machine/environment.h"
#include "platform/machine/failure.h"
#include "platform/machine/standard_options.h"
#include "platform/text/cp437.h"
#include "records/entry_texts.h"

namespace quillmark {
namespace {

CalendarDate Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// The names keep their CP437 bytes, but not the control bytes a terminal would act on.
void PrintCatalogue(const Catalogue& catalogue) {
  const DiskInfo& disk = catalogue.disk;
  std::printf("Volume: %s\nRead: %s\nFiles: %d\nFree: %d\nTotal: %d\n",
              PrintableText(disk.volume).c_str(), disk.readDate.c_str(), disk.filesRead,
              disk.freeBytes, disk.totalBytes);
  for (int row = 1; row <= catalogue.count; ++row) {
    const FileEntry& entry = catalogue.row(row);
    std::printf("%s  %s\n", PrintableText(FileListLine(entry)).c_str(),
                AttributeLetters(entry.attributes).c_str());
  }
}

// A copier's container or an archive reads as a disk that cannot be read where the tool that
// decodes it is not installed beside this one: said, as that may be why.
void ExplainMissingUnpacker(const Failure& failure) {
  const std::string unpacker = UnpackToolBeside();
  if (failure.error() == DosError::DiskMediaError && ::access(unpacker.c_str(), X_OK) != 0) {
    std::fprintf(stderr,
                 "quillmark-catalogue: %s, which reads copiers' containers and archives, is not "
                 "installed\n",
                 unpacker.c_str());
  }
}

int Run(const std::string& drive) {
  const Drives drives(ProcessEnvironment());
  Dos dos(drives);
  const DosFiles files(drives);
  UnattendedGuard failures;
  try {
    const Catalogue catalogue = ReadCatalogue(dos, files, drive, Today(), failures);
    PrintCatalogue(catalogue);
    if (!catalogue.complete) {
      std::fflush(stdout);
      std::fprintf(stderr,
                   "quillmark-catalogue: warning: the disk in drive %s could not be read "
                   "completely; entries are missing\n",
                   drive.c_str());
      return 2;
    }
  } catch (const Failure& failure) {
    const char* reason = failure.error() == DosError::DiskNotReady ? "no disk in drive %s\n"
                                                                   : "drive %s could not be read\n";
    std::fprintf(stderr, "quillmark-catalogue: ");
    std::fprintf(stderr, reason, drive.c_str());
    ExplainMissingUnpacker(failure);
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace quillmark

int main(int argc, char** argv) {
  if (quillmark::AnswerStandardOption(argc, argv, "quillmark-catalogue",
                                      "usage: quillmark-catalogue [DRIVE]\n"
                                      "       quillmark-catalogue --help | --version\n"
                                      "\n"
                                      "Prints the catalogue of the disk in DRIVE (A when none is "
                                      "named), read as Quillmark's\nRead Drive reads it; drives "
                                      "are mapped by QM4_A .. QM4_Z.\n")) {
    return 0;
  }
  std::string drive = argc > 1 && argv[1][0] != '\0' ? std::string(argv[1], 1) : "A";
  drive[0] = quillmark::UpperCase(drive[0]);
  return quillmark::Run(drive);
}
