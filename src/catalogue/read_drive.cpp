#include "catalogue/read_drive.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "catalogue/file_list_view.h"
#include "dos/drive_facts.h"
#include "dos/list_directory.h"
#include "platform/text/blanks.h"
#include "platform/text/cp437.h"
#include "ui/edit_field.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace quillmark {
namespace {

constexpr char kBlankDate[] = "          ";
constexpr int kDiskNotReady = 71;

// One sub-directory's listing at a time. The catalogue is filled in collection order and
// every directory's entries are collected after its own row, so a directory whose entries
// can still reach the catalogue is among the first 254 of its parent: a listing of 254 rows
// after "." and ".." loses nothing that a read keeps.
class ScratchListing {
 public:
  // The rows listed for `pattern` after the directory's "." and ".." entries.
  std::span<const FileEntry> Entries(Dos& dos, const std::string& pattern, int mask) {
    rows_.assign(rows_.size(), FileEntry{});
    const int found = ListDirectory(dos, pattern, rows_, mask);
    if (found <= 2) return {};
    return std::span<const FileEntry>(rows_).subspan(2, found - 2);
  }

 private:
  std::vector<FileEntry> rows_ = std::vector<FileEntry>(Catalogue::kMaxEntries + 2);
};

std::string DirectoryPattern(const Settings& settings, const std::string& path) {
  return settings.driveLetter + ":\\" + path + "\\*.*";
}

// The root's directories, then the directories inside each of them: two levels.
std::vector<std::string> CollectDirectories(Dos& dos, const Settings& settings,
                                            ScratchListing& scratch) {
  std::vector<FileEntry> root(Catalogue::kMaxEntries);
  root.resize(ListDirectory(dos, settings.searchPattern, root, kDirectoriesOnly));
  std::vector<std::string> directories;
  for (const FileEntry& row : root) directories.push_back(WithoutTrailingBlanks(row.name));
  const std::size_t firstLevel = directories.size();
  for (std::size_t i = 0; i < firstLevel; ++i) {
    const std::string parent = directories[i];
    for (const FileEntry& row :
         scratch.Entries(dos, DirectoryPattern(settings, parent), kDirectoriesOnly)) {
      directories.push_back(parent + "\\" + WithoutTrailingBlanks(row.name));
    }
  }
  return directories;
}

// The root's entries, then those of each directory in order, until the catalogue is full.
void CollectEntries(Dos& dos, const Settings& settings, Catalogue& catalogue,
                    const std::vector<std::string>& directories, ScratchListing& scratch) {
  const std::span<FileEntry> rows(catalogue.entries.data(), Catalogue::kMaxEntries);
  catalogue.count = ListDirectory(dos, settings.searchPattern, rows, kEveryEntry);
  const auto full = [&] { return catalogue.count == Catalogue::kMaxEntries; };
  // A full catalogue lists no further directory: on a floppy every listing takes time.
  for (auto path = directories.begin(); path != directories.end() && !full(); ++path) {
    for (const FileEntry& row :
         scratch.Entries(dos, DirectoryPattern(settings, *path), kEveryEntry)) {
      if (full()) return;
      catalogue.entries[catalogue.count++] = row;
    }
  }
}

std::string ReadDateText(const CalendarDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.month, date.day, date.year);
  return text;
}

void AskVolumeName(Console& console, DiskInfo& disk) {
  DrawWindow(console, {12, 20, 15, 60}, {FrameStyle::DoubleHorizontal, Shadow::BelowLeft}, {14, 9},
             "");
  PrintAt(console, 13, 0, 14, 9, "Enter Volume name below or press enter.");
  const std::string name = EditField(console, 14, 33, -12, {14, 9}, "", disk.volume);
  // An empty answer still names the disk: twelve characters 255, which show as blanks.
  disk.volume = name.empty() ? std::string(12, '\xFF') : UpperCase(name);
}

// Probes the disk, measures it and collects its entries, the disk opened once for all of it
// so that no sector of a floppy is read twice. Returns the disk's space.
DiskBytes ReadDisk(Catalogue& catalogue, const Settings& settings, Dos& dos, const DosFiles& files,
                   FailureHandler& failures) {
  const DriveHold hold(dos.drives());
  // A disk that stops being ready asks to Continue: the step then runs on the disk opened
  // afresh, as the user may have put it in again or changed it.
  const auto run = [&](const std::function<void()>& step) {
    failures.Run([&] {
      try {
        step();
      } catch (const Failure& failure) {
        if (failure.number() == kDiskNotReady) hold.Forget();
        throw;
      }
    });
  };
  const std::string drive = settings.driveLetter;
  // The probe file is not expected to exist: "file not found" proves a readable disk.
  run([&] { files.OpenInput(drive + ":\\zz.zz"); });
  DiskBytes space;
  run([&] { space = DiskSpace(dos, drive); });

  ScratchListing scratch;
  const std::vector<std::string> directories = CollectDirectories(dos, settings, scratch);
  CollectEntries(dos, settings, catalogue, directories, scratch);
  return space;
}

}  // namespace

void ReadDrive(Console& console, Catalogue& catalogue, const Settings& settings, Dos& dos,
               const DosFiles& files, FailureHandler& failures) {
  // Everything but the disk comments goes at once, so that an abandoned read leaves no
  // figures of the previous disk beside its vanished rows.
  auto diskComments = std::move(catalogue.disk.diskComments);
  catalogue = Catalogue{};
  catalogue.disk.diskComments = std::move(diskComments);
  PrintAt(console, 12, 0, 4, 7, "  - Reading -  ");

  failures.Arm();
  const DiskBytes space = ReadDisk(catalogue, settings, dos, files, failures);

  DiskInfo& disk = catalogue.disk;
  disk.totalBytes = space.totalBytes;
  disk.freeBytes = space.freeBytes;
  disk.readDate = ReadDateText(console.machine().Today());
  disk.filesRead = catalogue.count;
  for (int row = 1; row <= catalogue.count; ++row) FormatEntry(catalogue, row);

  if (settings.volumePrompt == "Y") AskVolumeName(console, disk);
  PrintAt(console, 12, 0, 4, 7, "  - Sorting -  ");
  SortCatalogue(catalogue);
}

void FormatEntry(Catalogue& catalogue, int row) {
  FileEntry& entry = catalogue.row(row);
  if (entry.IsDirectory()) {
    entry.sizeText = "  <DIR>";
    entry.date = kBlankDate;
  } else {
    entry.sizeText = SizeColumn(entry.sizeText);
  }
  if (entry.IsVolumeLabel()) {
    // DOS shows an eleven-character label with a dot after its eighth character.
    std::string volume = entry.name;
    std::erase(volume, '.');
    catalogue.disk.volume = Trimmed(volume);
    entry.sizeText = "  <VOL>";
    entry.date = kBlankDate;
  }
}

void SortCatalogue(Catalogue& catalogue) {
  // A stable sort gives exactly the order of repeated adjacent exchanges of out-of-order
  // neighbours. std::string compares its bytes as unsigned characters.
  std::stable_sort(catalogue.entries.begin(), catalogue.entries.begin() + catalogue.count,
                   [](const FileEntry& a, const FileEntry& b) { return a.name < b.name; });
}

}  // namespace quillmark
