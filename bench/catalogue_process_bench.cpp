// Whole-process time of cataloguing the demo floppy: quillmark-catalogue (the Read Drive path
// without a screen) against `mdir -/ -a` listing every directory of the same image. Each
// program runs many times in turn, output thrown away; the figure is the ratio of the median
// times (below 1: Quillmark's read is the quicker).
//
//   BUILD/bench/catalogue_process_bench
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "process_timing.h"

namespace {

constexpr int kRuns = 200;

}  // namespace

int main() {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "qm_catalogue_bench";
  std::filesystem::create_directories(dir);
  const std::string image = (dir / "floppy.img").string();
  const std::string make = std::string(QM_SOURCE_DIR) + "/demo/make-floppy.sh";
  if (!RunQuietly({make, image})) {
    std::fprintf(stderr, "could not make the demo floppy\n");
    return 1;
  }
  ::setenv("MTOOLS_SKIP_CHECK", "1", 1);
  ::setenv("QM4_A", image.c_str(), 1);
  const std::string catalogue = std::string(QM_BINARY_DIR) + "/src/quillmark-catalogue";
  const std::vector<std::string> ours{catalogue, "A:"};
  const std::vector<std::string> mdir{"mdir", "-/", "-a", "-i", image, "::/"};
  const auto [oursSeconds, mdirSeconds] = AlternateSeconds(ours, mdir, kRuns);
  if (oursSeconds.empty()) {
    std::fprintf(stderr, "a catalogue run failed\n");
    return 1;
  }
  std::filesystem::remove_all(dir);
  const Spread a = SpreadOf(oursSeconds);
  const Spread b = SpreadOf(mdirSeconds);
  std::printf(
      "whole-process catalogue of the demo floppy (%d runs each): quillmark-catalogue min %.2f "
      "median %.2f ms, mdir -/ -a min %.2f median %.2f ms, ratio %.2f (goal <= 1.0)\n",
      kRuns, a.min * 1000, a.median * 1000, b.min * 1000, b.median * 1000, a.median / b.median);
  return 0;
}
