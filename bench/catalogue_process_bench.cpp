// Whole-process time of cataloguing the demo floppy: quillmark-catalogue (the Read Drive path
// without a screen) against `mdir -/ -a` listing every directory of the same image. Each
// program runs many times in turn, output thrown away; the figure is the ratio of the mean
// times (below 1: Quillmark's read is the quicker).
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
  // One of each first, so that neither pays for loading the libraries into the cache.
  RunQuietly(ours);
  RunQuietly(mdir);
  // Taking turns spreads any change in the machine's load over both.
  double oursSeconds = 0;
  double mdirSeconds = 0;
  for (int run = 0; run < kRuns; ++run) {
    const double a = Seconds(ours);
    const double b = Seconds(mdir);
    if (a < 0 || b < 0) {
      std::fprintf(stderr, "a catalogue run failed\n");
      return 1;
    }
    oursSeconds += a / kRuns;
    mdirSeconds += b / kRuns;
  }
  std::filesystem::remove_all(dir);
  std::printf(
      "catalogue process time: quillmark-catalogue %.2f ms, mdir -/ -a %.2f ms, ratio %.2f\n",
      oursSeconds * 1000, mdirSeconds * 1000, oursSeconds / mdirSeconds);
  return 0;
}
