// Whole-process time of cataloguing a disk: quillmark-catalogue against `mdir -/ -a` listing
// every directory of the same image. The demo floppy is read as Read Drive reads it (two
// levels, the label's rows); the large images with --full, every entry of every level, which
// is what mdir -/ lists. Each program runs many times in turn, output thrown away; the figure
// is the ratio of the median times (below 1: Quillmark's read is the quicker).
//
//   BUILD/bench/catalogue_process_bench
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "process_timing.h"

namespace {

struct Disk {
  const char* what;               // the work both sides do, in the figure's words
  std::vector<std::string> make;  // after the image's path: make-fat-image.sh's arguments
  bool full;                      // quillmark-catalogue --full
  int runs;
  const char* goal;
};

const Disk kDisks[] = {
    {"the demo floppy (two levels, as Read Drive)", {}, false, 200, "<= 1.0"},
    {"a 64 MB FAT16 image of 2,000 files in 20 directories, every entry",
     {"16", "65536", "20", "100"},
     true,
     100,
     "<= 0.8"},
    {"a 3 GB FAT32 image of 20,000 files in 20 directories, every entry",
     {"32", "3145728", "20", "1000"},
     true,
     30,
     "<= 0.8"},
};

bool MakeImage(const Disk& disk, const std::string& image) {
  if (disk.make.empty())
    return RunQuietly({std::string(QM_SOURCE_DIR) + "/demo/make-floppy.sh", image});
  std::vector<std::string> make{std::string(QM_SOURCE_DIR) + "/bench/make-fat-image.sh", image};
  make.insert(make.end(), disk.make.begin(), disk.make.end());
  return RunQuietly(make);
}

}  // namespace

int main() {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "qm_catalogue_bench";
  std::filesystem::create_directories(dir);
  ::setenv("MTOOLS_SKIP_CHECK", "1", 1);
  const std::string catalogue = std::string(QM_BINARY_DIR) + "/src/quillmark-catalogue";
  int failed = 0;
  for (const Disk& disk : kDisks) {
    const std::string image = (dir / "disk.img").string();
    if (!MakeImage(disk, image)) {
      std::fprintf(stderr, "could not make %s\n", disk.what);
      failed = 1;
      continue;
    }
    std::vector<std::string> ours{catalogue};
    if (disk.full) ours.push_back("--full");
    ours.push_back(image);
    const std::vector<std::string> mdir{"mdir", "-/", "-a", "-i", image, "::/"};
    const auto [oursSeconds, mdirSeconds] = AlternateSeconds(ours, mdir, disk.runs);
    std::filesystem::remove(image);
    if (oursSeconds.empty()) {
      std::fprintf(stderr, "a catalogue run of %s failed\n", disk.what);
      failed = 1;
      continue;
    }
    const Spread a = SpreadOf(oursSeconds);
    const Spread b = SpreadOf(mdirSeconds);
    std::printf(
        "whole-process catalogue of %s (%d runs each): quillmark-catalogue min %.2f median %.2f "
        "ms, mdir -/ -a min %.2f median %.2f ms, ratio %.2f (goal %s)\n",
        disk.what, disk.runs, a.min * 1000, a.median * 1000, b.min * 1000, b.median * 1000,
        a.median / b.median, disk.goal);
  }
  std::filesystem::remove_all(dir);
  return failed;
}
