#include "catalogue/read_catalogue.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "dos/drive_facts.h"
#include "dos/list_directory.h"
#include "platform/text/blanks.h"

namespace quillmark {
namespace {

// The listings of one disk, one sub-directory's at a time in a scratch table. A directory
// that cannot be read lists as empty and leaves the catalogue incomplete. The catalogue is
// filled in collection order and every directory's entries are collected after its own row,
// so a directory whose entries can still reach the catalogue is among the first 254 of its
// parent: a scratch listing of 254 rows after "." and ".." loses nothing that a read keeps.
class DiskListing {
 public:
  DiskListing(Dos& dos, const std::string& drive) : dos_(dos), drive_(drive) {}

  // The root's entries that pass `mask` into rows; returns how many there are.
  int Root(std::span<FileEntry> rows, int mask) { return List(drive_ + ":\\*.*", rows, mask); }

  // The entries of directory `path` that pass `mask`, after its "." and ".." entries.
  std::span<const FileEntry> Directory(const std::string& path, int mask) {
    scratch_.assign(scratch_.size(), FileEntry{});
    const int found = List(drive_ + ":\\" + path + "\\*.*", scratch_, mask);
    if (found <= 2) return {};
    return std::span<const FileEntry>(scratch_).subspan(2, found - 2);
  }

  bool complete() const { return complete_; }

 private:
  int List(const std::string& pattern, std::span<FileEntry> rows, int mask) {
    const DirectoryListing listing = ListDirectory(dos_, pattern, rows, mask);
    if (!listing.complete) complete_ = false;
    return listing.found;
  }

  Dos& dos_;
  const std::string& drive_;
  std::vector<FileEntry> scratch_ = std::vector<FileEntry>(Catalogue::kMaxEntries + 2);
  bool complete_ = true;
};

// The root's directories, then the directories inside each of them: two levels.
std::vector<std::string> CollectDirectories(DiskListing& listing) {
  std::vector<FileEntry> root(Catalogue::kMaxEntries);
  root.resize(listing.Root(root, kDirectoriesOnly));
  std::vector<std::string> directories;
  for (const FileEntry& row : root) directories.push_back(WithoutTrailingBlanks(row.name));
  const std::size_t firstLevel = directories.size();
  for (std::size_t i = 0; i < firstLevel; ++i) {
    const std::string parent = directories[i];
    for (const FileEntry& row : listing.Directory(parent, kDirectoriesOnly)) {
      directories.push_back(parent + "\\" + WithoutTrailingBlanks(row.name));
    }
  }
  return directories;
}

// The root's entries, then those of each directory in order, until the catalogue is full.
void CollectEntries(DiskListing& listing, Catalogue& catalogue,
                    const std::vector<std::string>& directories) {
  const std::span<FileEntry> rows(catalogue.entries.data(), Catalogue::kMaxEntries);
  catalogue.count = listing.Root(rows, kEveryEntry);
  const auto full = [&] { return catalogue.count == Catalogue::kMaxEntries; };
  // A full catalogue lists no further directory: on a floppy every listing takes time.
  for (auto path = directories.begin(); path != directories.end() && !full(); ++path) {
    for (const FileEntry& row : listing.Directory(*path, kEveryEntry)) {
      if (full()) return;
      FileEntry& entry = catalogue.entries[catalogue.count++];
      entry = row;
      entry.directory = *path;
    }
  }
}

std::string ReadDateText(const CalendarDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.month, date.day, date.year);
  return text;
}

// Probes the disk, measures it and collects its entries, the disk opened once for all of it
// so that no sector of a floppy is read twice. Returns the disk's space.
DiskBytes ReadDisk(Catalogue& catalogue, Dos& dos, const DosFiles& files, const std::string& drive,
                   FailureGuard& failures) {
  const DriveHold hold(dos.drives());
  // A disk that stops being ready may be retried: the step then runs on the disk opened
  // afresh, as the user may have put it in again or changed it.
  const auto run = [&](const std::function<void()>& step) {
    failures.Run([&] {
      try {
        step();
      } catch (const Failure& failure) {
        if (failure.error() == DosError::DiskNotReady) hold.Forget();
        throw;
      }
    });
  };
  // The probe file is not expected to exist: "file not found" proves a readable disk.
  run([&] { files.OpenInput(drive + ":\\zz.zz"); });
  DiskBytes space;
  run([&] { space = DiskSpace(dos, drive); });

  DiskListing listing(dos, drive);
  CollectEntries(listing, catalogue, CollectDirectories(listing));
  catalogue.complete = listing.complete();
  return space;
}

}  // namespace

Catalogue CollectCatalogue(Dos& dos, const DosFiles& files, const std::string& drive,
                           CalendarDate today, FailureGuard& failures) {
  Catalogue catalogue;
  const DiskBytes space = ReadDisk(catalogue, dos, files, drive, failures);
  DiskInfo& disk = catalogue.disk;
  disk.totalBytes = space.totalBytes;
  disk.freeBytes = space.freeBytes;
  disk.readDate = ReadDateText(today);
  disk.filesRead = catalogue.count;
  for (int row = 1; row <= catalogue.count; ++row) {
    FileEntry& entry = catalogue.row(row);
    // The catalogue keeps no date for directories and the label: none is shown or printed.
    if (entry.IsDirectory() || entry.IsVolumeLabel()) entry.date.reset();
    if (entry.IsVolumeLabel()) disk.volume = VolumeName(entry);
  }
  return catalogue;
}

Catalogue ReadCatalogue(Dos& dos, const DosFiles& files, const std::string& drive,
                        CalendarDate today, FailureGuard& failures) {
  Catalogue catalogue = CollectCatalogue(dos, files, drive, today, failures);
  SortCatalogue(catalogue);
  return catalogue;
}

void UnattendedGuard::Run(const std::function<void()>& step) {
  try {
    step();
  } catch (const Failure& failure) {
    if (failure.error() != DosError::FileNotFound) throw;
  }
}

std::string VolumeName(const FileEntry& label) {
  // DOS shows an eleven-character label with a dot after its eighth character.
  std::string volume = label.name;
  std::erase(volume, '.');
  return Trimmed(volume);
}

void SortCatalogue(Catalogue& catalogue) {
  // A stable sort gives exactly the order of repeated adjacent exchanges of out-of-order
  // neighbours. std::string compares its bytes as unsigned characters.
  std::stable_sort(catalogue.entries.begin(), catalogue.entries.begin() + catalogue.count,
                   [](const FileEntry& a, const FileEntry& b) { return a.name < b.name; });
}

}  // namespace quillmark
