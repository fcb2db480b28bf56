// Whole-process time of cataloguing the demo floppy: quillmark-catalogue (the Read Drive path
// without a screen) against `mdir -/ -a` listing every directory of the same image. Each
// program runs many times in turn, output thrown away; the figure is the ratio of the mean
// times (below 1: Quillmark's read is the quicker).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kRuns = 200;

// Runs argv once with its output to /dev/null; true when it exits with status 0.
bool RunQuietly(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Seconds of one run, or a negative number when the run failed.
double Seconds(const std::vector<std::string>& argv) {
  const auto start = std::chrono::steady_clock::now();
  if (!RunQuietly(argv)) return -1;
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
  return spent.count();
}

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
  const std::vector<std::string> ours{catalogue, "A"};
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
