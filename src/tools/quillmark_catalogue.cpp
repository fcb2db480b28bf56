// quillmark-catalogue [DRIVE]: reads the disk in a drive (A unless named) as Read Drive does,
// the root and two levels of sub-directories sorted by name, and prints the catalogue on
// standard output without a screen: the volume, the counts and the space, then one line per
// entry with its name, size, date, time and attribute letters. Drives are mapped as for
// Quillmark itself (QM4_A .. QM4_Z). Exits 1 when the drive holds no readable disk.
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "catalogue/file_list_view.h"
#include "catalogue/read_drive.h"
#include "platform/disk/dos.h"
#include "platform/disk/dos_files.h"
#include "platform/disk/drives.h"
#include "platform/machine/failure.h"
#include "platform/text/cp437.h"
#include "shell/failure_handler.h"
#include "ui/console.h"

extern char** environ;

namespace quillmark {
namespace {

// The read runs on a page nobody sees. Its only question without a volume prompt is
// "Continue or Abort" for a drive without a disk: the keyboard answers it with Abort.
class OfflineMachine : public Machine {
 public:
  explicit OfflineMachine(std::vector<std::string> environment)
      : environment_(std::move(environment)) {}

  VideoPage& Video() override { return page_; }
  void Present() override {}
  Key PollKey() override { return Key::Char('A'); }
  MouseRegisters MouseDriver(MouseRegisters registers) override { return registers; }
  void Tone(int, int) override {}
  double Timer() override { return 0; }
  CalendarDate Today() override;
  const std::vector<std::string>& EnvironmentStrings() const override { return environment_; }
  std::string CommandTail() const override { return {}; }
  void RunCommandProcessor(const std::string&) override {}

 private:
  VideoPage page_;
  std::vector<std::string> environment_;
};

CalendarDate OfflineMachine::Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::vector<std::string> Environment() {
  std::vector<std::string> strings;
  for (char** entry = environ; *entry != nullptr; ++entry) strings.emplace_back(*entry);
  return strings;
}

void PrintCatalogue(const Catalogue& catalogue) {
  const DiskInfo& disk = catalogue.disk;
  std::printf("Volume: %s\nRead: %s\nFiles: %d\nFree: %d\nTotal: %d\n", disk.volume.c_str(),
              disk.readDate.c_str(), disk.filesRead, disk.freeBytes, disk.totalBytes);
  for (int row = 1; row <= catalogue.count; ++row) {
    const FileEntry& entry = catalogue.row(row);
    std::printf("%s  %s\n", FileListLine(entry).c_str(), entry.attributes.c_str());
  }
}

int Run(const std::string& drive) {
  OfflineMachine machine(Environment());
  Console console(machine);
  const Drives drives(machine.EnvironmentStrings());
  Dos dos(drives);
  const DosFiles files(drives);
  // Only the drive matters to the read; without a volume prompt it asks nothing.
  Settings settings;
  settings.driveLetter = drive;
  settings.searchPattern = drive + ":\\*.*";
  settings.volumePrompt = std::string(1, 'N');
  FailureHandler failures(console, settings.driveLetter);
  Catalogue catalogue;
  try {
    ReadDrive(console, catalogue, settings, dos, files, failures);
  } catch (const CommandAbandoned&) {
    std::fprintf(stderr, "quillmark-catalogue: no disk in drive %s\n", drive.c_str());
    return 1;
  }
  PrintCatalogue(catalogue);
  return 0;
}

}  // namespace
}  // namespace quillmark

int main(int argc, char** argv) {
  std::string drive = argc > 1 && argv[1][0] != '\0' ? std::string(argv[1], 1) : "A";
  drive[0] = quillmark::UpperCase(drive[0]);
  try {
    return quillmark::Run(drive);
  } catch (const quillmark::ProgramEnd& end) {
    // The handler's fatal report went to the unseen page; the reason is all that matters.
    std::fprintf(stderr, "quillmark-catalogue: drive %s could not be read\n", drive.c_str());
    return end.exitStatus;
  }
}
