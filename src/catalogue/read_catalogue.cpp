#include "catalogue/read_catalogue.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "device_queries/drive_facts.h"
#include "device_queries/list_directory.h"
#include "platform/text/blanks.h"

namespace quillmark {
namespace {

// The deepest directories the catalogue reads: two levels below the root.
constexpr int kDeepest = 2;

// A directory waiting to be listed: {} for the root, GAMES or GAMES\SAVES below it.
struct Pending {
  VolumePath path;
  int depth = 0;
};

// Lists one directory, once: its entries into the catalogue, with the directory they were
// listed in, and its sub-directories, when they lie no deeper than the catalogue reads, onto
// `pending`. A sub-directory's first two entries are its "." and "..", skipped by position
// (the first two of its entries, and the first two of its directories). The listing stops as
// soon as the catalogue is full, reading no further entry. Returns false when the directory
// could not be read as far as the listing went.
bool ListInto(const Drives& drives, char drive, const Pending& directory, Catalogue& catalogue,
              std::vector<Pending>& pending) {
  const bool root = directory.path.empty();
  const std::string listedIn = DirectoryText(directory.path);
  const int skipped = root ? 0 : 2;
  int entries = 0;
  int directories = 0;
  const auto visit = [&](const FileEntry& row) {
    if (row.IsDirectory() && directories++ >= skipped && directory.depth < kDeepest) {
      VolumePath below = directory.path;
      below.push_back(WithoutTrailingBlanks(row.name));
      pending.push_back({std::move(below), directory.depth + 1});
    }
    if (entries++ < skipped) return true;
    FileEntry& entry = catalogue.entries[catalogue.count++];
    entry = row;
    entry.directory = listedIn;
    return catalogue.count < Catalogue::kMaxEntries;
  };
  return VisitDirectory(drives, drive, directory.path, "*.*", kEveryEntry, visit);
}

// The root's entries, then those of each directory below it, level by level in the order the
// directories were found, until the catalogue is full: a full catalogue lists no further
// directory, as on a floppy every listing takes time. Returns whether every directory listed
// could be read.
bool CollectEntries(const Drives& drives, char drive, Catalogue& catalogue) {
  std::vector<Pending> pending{{}};
  bool complete = true;
  for (std::size_t next = 0; next < pending.size(); ++next) {
    if (catalogue.count == Catalogue::kMaxEntries) break;
    const Pending directory = pending[next];
    if (!ListInto(drives, drive, directory, catalogue, pending)) complete = false;
  }
  return complete;
}

// Probes the disk, measures it and collects its entries, the disk opened once for all of it
// so that no sector of a floppy is read twice. Returns the disk's space.
VolumeSpace ReadDisk(Catalogue& catalogue, const DiskReading& reading, char drive) {
  const DriveHold hold(reading.dos.drives());
  // A disk that stops being ready may be retried: the step then runs on the disk opened
  // afresh, as the user may have put it in again or changed it.
  const auto run = [&](const std::function<void()>& step) {
    reading.failures.Run([&] {
      try {
        step();
      } catch (const Failure& failure) {
        if (failure.error() == DosError::DiskNotReady) hold.Forget();
        throw;
      }
    });
  };
  // The probe file is not expected to exist: "file not found" proves a readable disk.
  run([&] { reading.files.OpenInput(std::string(1, drive) + ":\\zz.zz"); });
  VolumeSpace space;
  run([&] { space = DiskSpace(reading.dos, drive); });

  catalogue.complete = CollectEntries(reading.dos.drives(), drive, catalogue);
  return space;
}

}  // namespace

Catalogue CollectCatalogue(const DiskReading& reading, char drive) {
  Catalogue catalogue;
  const VolumeSpace space = ReadDisk(catalogue, reading, drive);
  DiskInfo& disk = catalogue.disk;
  disk.totalBytes = space.TotalBytes();
  disk.freeBytes = space.FreeBytes();
  disk.readDate = reading.today;
  disk.filesRead = catalogue.count;
  for (int row = 1; row <= catalogue.count; ++row) {
    FileEntry& entry = catalogue.row(row);
    // The catalogue keeps no date for directories and the label: none is shown or printed.
    if (entry.IsDirectory() || entry.IsVolumeLabel()) entry.date.reset();
    if (entry.IsVolumeLabel()) disk.volume = VolumeName(entry);
  }
  return catalogue;
}

Catalogue ReadCatalogue(const DiskReading& reading, char drive) {
  Catalogue catalogue = CollectCatalogue(reading, drive);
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
