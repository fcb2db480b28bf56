// The disk library's two figures, each measured in one run:
//  1. what recording adds to the whole-process time of cataloguing the demo floppy: this
//     program run as a child that catalogues drive A as Read Drive does, without and with
//     recording the read into a library file (the issue allows at most 5%);
//  2. a search over a library of 10,000 disks of 100 files each, quillmark-library search
//     against grep -r over the same listings exported as one text file per disk (the library
//     should answer at least 10 times faster).
//
//   build/bench/library_bench            (bench/run-benchmarks.sh runs it)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/read_catalogue.h"
#include "library/library_service.h"
#include "platform/disk/dos.h"
#include "platform/disk/dos_files.h"
#include "platform/disk/drives.h"
#include "platform/machine/environment.h"
#include "platform/machine/failure.h"
#include "process_timing.h"

namespace quillmark {
namespace {

constexpr int kCatalogueRuns = 200;
constexpr int kSearchRuns = 20;
constexpr int kDisks = 10000;
constexpr int kFilesPerDisk = 100;

// The child: catalogues drive A and, given a library file, records the read into it as the
// program does after Read Drive.
int CatalogueOnce(const char* library) {
  const Drives drives(ProcessEnvironment());
  Dos dos(drives);
  const DosFiles files(drives);
  UnattendedGuard failures;
  const Catalogue catalogue = ReadCatalogue(dos, files, "A", {1993, 4, 12}, failures);
  if (library == nullptr) return catalogue.count > 0 ? 0 : 1;
  LibraryService service;
  service.Open(std::string(library));
  service.RecordRead({LibraryTimestamp(std::chrono::system_clock::now()), 'A', "demo", 1},
                     catalogue);
  return service.Complaint().empty() ? 0 : 1;
}

// Mean seconds of each command, run in turns so that a change in the machine's load falls on
// both; negative when a run failed.
std::pair<double, double> MeanSeconds(const std::vector<std::string>& a,
                                      const std::vector<std::string>& b, int runs) {
  RunQuietly(a);  // neither pays for loading its libraries into the cache
  RunQuietly(b);
  double first = 0, second = 0;
  for (int run = 0; run < runs; ++run) {
    const double x = Seconds(a), y = Seconds(b);
    if (x < 0 || y < 0) return {-1, -1};
    first += x / runs;
    second += y / runs;
  }
  return {first, second};
}

int RecordingFigure(const std::string& self, const std::filesystem::path& dir) {
  const std::string image = (dir / "floppy.img").string();
  if (!RunQuietly({std::string(QM_SOURCE_DIR) + "/demo/make-floppy.sh", image})) {
    std::fprintf(stderr, "library_bench: could not make the demo floppy\n");
    return 1;
  }
  ::setenv("QM4_A", image.c_str(), 1);
  const auto [plain, recorded] =
      MeanSeconds({self, "--catalogue"}, {self, "--catalogue", (dir / "record.sqlite").string()},
                  kCatalogueRuns);
  if (plain < 0) {
    std::fprintf(stderr, "library_bench: a catalogue run failed\n");
    return 1;
  }
  std::printf(
      "recording a read: catalogue %.2f ms, catalogue and record %.2f ms, ratio %.3f (+%.1f%%)\n",
      plain * 1000, recorded * 1000, recorded / plain, (recorded / plain - 1) * 100);
  return 0;
}

// A library of kDisks disks and the same listings as text files, one per disk. Every 2,000th
// disk has a file commented "needle", the word searched for.
void MakeLibraryAndListings(const std::string& path, const std::filesystem::path& listings) {
  constexpr const char* kWords[] = {"letters", "budget", "backup", "drawings", "games",
                                    "source",  "report", "photos", "invoices", "notes"};
  std::filesystem::create_directories(listings);
  DiskLibrary library(path, DiskLibrary::Access::CreateAndWrite);
  library.database().Execute("PRAGMA synchronous = OFF");  // building only: speed over safety
  for (int disk = 0; disk < kDisks; ++disk) {
    Catalogue catalogue;
    catalogue.disk.volume = "DISK" + std::to_string(disk);
    catalogue.disk.readDate = "04/12/1993";
    std::ofstream text(listings / (catalogue.disk.volume + ".txt"));
    for (int file = 1; file <= kFilesPerDisk; ++file) {
      FileEntry& entry = catalogue.row(file);
      entry.name = "F" + std::to_string(file) + "_" + std::to_string(disk % 1000) + ".DAT";
      entry.name.resize(12, ' ');
      entry.size = static_cast<std::uint32_t>(disk * 7 + file);
      entry.date = 0x1A8C;
      entry.attributes.bits = 0x20;
      entry.comment = std::string(kWords[(disk + file) % 10]) + " " + kWords[(disk * file) % 10];
      if (disk % 2000 == 0 && file == 50) entry.comment = "needle in a haystack";
      text << entry.name << " " << entry.size << " " << entry.comment << "\n";
    }
    catalogue.count = kFilesPerDisk;
    library.RecordRead({"t", 'A', "made", static_cast<std::uint32_t>(disk)}, catalogue);
  }
}

int SearchFigure(const std::filesystem::path& dir) {
  const std::string path = (dir / "search.sqlite").string();
  const std::filesystem::path listings = dir / "listings";
  const auto start = std::chrono::steady_clock::now();
  MakeLibraryAndListings(path, listings);
  const std::chrono::duration<double> made = std::chrono::steady_clock::now() - start;
  ::setenv("QM4_LIBRARY", path.c_str(), 1);
  const auto [library, grep] =
      MeanSeconds({std::string(QM_BINARY_DIR) + "/src/quillmark-library", "search", "needle"},
                  {"grep", "-r", "-i", "needle", listings.string()}, kSearchRuns);
  if (library < 0) {
    std::fprintf(stderr, "library_bench: a search run failed\n");
    return 1;
  }
  std::printf(
      "search of %d disks x %d files (made in %.1f s): quillmark-library search %.2f ms, "
      "grep -r %.2f ms, grep / library %.1f\n",
      kDisks, kFilesPerDisk, made.count(), library * 1000, grep * 1000, grep / library);
  return 0;
}

}  // namespace
}  // namespace quillmark

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "--catalogue") {
    return quillmark::CatalogueOnce(argc >= 3 ? argv[2] : nullptr);
  }
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "qm_library_bench";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const int status = quillmark::RecordingFigure(self, dir) || quillmark::SearchFigure(dir);
  std::filesystem::remove_all(dir);
  return status;
}
