// The disk library's two figures, each measured in one run:
//  1. what recording adds to the whole-process time of cataloguing the demo floppy: the real
//     program, quillmark, in a terminal of its own (a pty), reading drive A and quitting,
//     with QM4_LIBRARY=off and with a library file that keeps every read (the issue allows
//     at most 5%);
//  2. a search over a library of 10,000 disks of 100 files each, quillmark-library search
//     against grep -r over the same listings exported as one text file per disk, both writing
//     their hits to a file: for a rare word (the library should answer at least 10 times
//     faster) and for a common one (no slower).
// Each prints the shortest and the median run of both sides, their ratio and the goal.
//
//   build/bench/library_bench            (bench/run-benchmarks.sh runs it)
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "disk_library/disk_library.h"
#include "platform/machine/host_fd.h"
#include "process_timing.h"

namespace quillmark {
namespace {

constexpr int kProgramRuns = 200;
constexpr int kSearchRuns = 20;
constexpr int kDisks = 10000;
constexpr int kFilesPerDisk = 100;

// The keys waiting for the program when it starts: Read Drive, then Quit Program.
constexpr char kReadAndQuit[] = "R1Q1";

// Reads and throws away what the program shows until it closes its side of the terminal;
// false when it shows nothing for kStalledSeconds.
bool DrainScreen(int terminal) {
  constexpr int kStalledSeconds = 5;
  pollfd ready{terminal, POLLIN, 0};
  char screen[4096];
  while (::poll(&ready, 1, kStalledSeconds * 1000) > 0) {
    if (::read(terminal, screen, sizeof screen) <= 0) return true;  // EIO: it has gone
  }
  return false;
}

// Seconds of one run of `program` in a new 80 x 25 pty with `keys` typed ahead; negative when
// it stalls or does not end with status 0.
double ProgramSeconds(const std::string& program, const std::string& keys) {
  const auto start = std::chrono::steady_clock::now();
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (pid < 0) return -1;
  const HostFd terminal(master);
  WriteAll(terminal.get(), keys);
  const bool ended = DrainScreen(terminal.get());
  if (!ended) ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
  return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? spent.count() : -1;
}

struct Timing {
  double shortest = 0, median = 0;  // seconds
};

Timing Summary(std::vector<double> seconds) {
  std::sort(seconds.begin(), seconds.end());
  return {seconds.front(), seconds[seconds.size() / 2]};
}

// The runs of `a` and `b` taken in turns, so that a change in the machine's load falls on
// both; nothing when a run failed.
std::optional<std::pair<Timing, Timing>> InTurns(const std::function<double()>& a,
                                                 const std::function<double()>& b, int runs) {
  a();  // neither pays for loading its libraries into the cache
  b();
  std::vector<double> first, second;
  for (int run = 0; run < runs; ++run) {
    first.push_back(a());
    second.push_back(b());
    if (first.back() < 0 || second.back() < 0) return std::nullopt;
  }
  return std::pair{Summary(first), Summary(second)};
}

struct Side {
  const char* name;
  Timing timing;
};

// One line: both sides' shortest and median runs, then the ratio b / a of the medians (and of
// the shortest runs) against the goal.
void PrintFigure(const std::string& what, Side a, Side b, const char* goal) {
  std::printf(
      "%s: %s min %.2f ms median %.2f ms, %s min %.2f ms median %.2f ms; %s / %s %.3f "
      "(of the shortest runs %.3f), goal %s\n",
      what.c_str(), a.name, a.timing.shortest * 1000, a.timing.median * 1000, b.name,
      b.timing.shortest * 1000, b.timing.median * 1000, b.name, a.name,
      b.timing.median / a.timing.median, b.timing.shortest / a.timing.shortest, goal);
}

std::int64_t RecordedReads(const std::string& path) {
  SqliteApi sqlite;
  DiskLibrary library(sqlite, path, DiskLibrary::Access::ReadExisting);
  Statement count = library.database().Prepare("SELECT count(*) FROM disk_read");
  return count.Step() ? count.Integer(0) : 0;
}

int RecordingFigure(const std::filesystem::path& dir) {
  const std::string image = (dir / "floppy.img").string();
  if (!RunQuietly({std::string(QM_SOURCE_DIR) + "/demo/make-floppy.sh", image})) {
    std::fprintf(stderr, "library_bench: could not make the demo floppy\n");
    return 1;
  }
  const std::string library = (dir / "record.sqlite").string();
  ::setenv("TERM", "xterm-256color", 1);
  ::setenv("QM4", QM_SOURCE_DIR "/demo/home", 1);
  ::setenv("QM4_A", image.c_str(), 1);
  ::setenv("QM4_LPT1", (dir / "LPT1.PRN").c_str(), 1);
  const std::string program = std::string(QM_BINARY_DIR) + "/src/quillmark";
  const auto run = [&](const std::string& setting) {
    ::setenv("QM4_LIBRARY", setting.c_str(), 1);
    return ProgramSeconds(program, kReadAndQuit);
  };
  const auto timings =
      InTurns([&] { return run("off"); }, [&] { return run(library); }, kProgramRuns);
  if (!timings || RecordedReads(library) != kProgramRuns + 1) {
    std::fprintf(stderr, "library_bench: a run of quillmark failed or recorded no read\n");
    return 1;
  }
  PrintFigure("quillmark reading the demo floppy and quitting, in a pty",
              {"QM4_LIBRARY=off", timings->first}, {"recording", timings->second}, "<= 1.05");
  return 0;
}

// A library of kDisks disks and the same listings as text files, one per disk. Every 2,000th
// disk has a file commented "needle", the word searched for.
void MakeLibraryAndListings(const std::string& path, const std::filesystem::path& listings) {
  constexpr const char* kWords[] = {"letters", "budget", "backup", "drawings", "games",
                                    "source",  "report", "photos", "invoices", "notes"};
  std::filesystem::create_directories(listings);
  SqliteApi sqlite;
  DiskLibrary library(sqlite, path, DiskLibrary::Access::CreateAndWrite);
  library.database().Execute("PRAGMA synchronous = OFF");  // building only: speed over safety
  for (int disk = 0; disk < kDisks; ++disk) {
    Catalogue catalogue;
    catalogue.disk.volume = "DISK" + std::to_string(disk);
    catalogue.disk.readDate = CalendarDate{1993, 4, 12};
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

// A word found once in 2,000 disks, and one of the words every comment is made of.
struct Search {
  const char* word;
  const char* kind;
  const char* goal;
};
constexpr Search kSearches[] = {{"needle", "a rare word", ">= 10"},
                                {"budget", "a common word", ">= 1.0"}};

int SearchFigure(const std::filesystem::path& dir) {
  const std::string path = (dir / "search.sqlite").string();
  const std::filesystem::path listings = dir / "listings";
  const auto start = std::chrono::steady_clock::now();
  MakeLibraryAndListings(path, listings);
  const std::chrono::duration<double> made = std::chrono::steady_clock::now() - start;
  ::setenv("QM4_LIBRARY", path.c_str(), 1);
  const std::string found = (dir / "found.txt").string();  // both sides write their hits here
  for (const Search& search : kSearches) {
    const auto timings = InTurns(
        [&] {
          return Seconds(
              {std::string(QM_BINARY_DIR) + "/src/quillmark-library", "search", search.word},
              found);
        },
        [&] {
          return Seconds({"grep", "-r", "-i", search.word, listings.string()}, found);
        },
        kSearchRuns);
    if (!timings) {
      std::fprintf(stderr, "library_bench: a search run failed\n");
      return 1;
    }
    const std::string what = "search for " + std::string(search.kind) + " in " +
                             std::to_string(kDisks) + " disks x " + std::to_string(kFilesPerDisk) +
                             " files, hits written to a file (made in " +
                             std::to_string(static_cast<int>(made.count())) + " s)";
    PrintFigure(what, {"quillmark-library search", timings->first},
                {"grep -r -i over the same text", timings->second}, search.goal);
  }
  return 0;
}

}  // namespace
}  // namespace quillmark

int main() {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "qm_library_bench";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const int status = quillmark::RecordingFigure(dir) || quillmark::SearchFigure(dir);
  std::filesystem::remove_all(dir);
  return status;
}
