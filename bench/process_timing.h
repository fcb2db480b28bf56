#pragma once
// Whole-process timing for the benchmarks that compare one program run with another.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

// Runs argv once with its output to `output` (truncated first), errors to /dev/null; true when
// it exits with status 0. A search writes to a file, not /dev/null, where GNU grep stops
// reading at its first match.
inline bool RunQuietly(const std::vector<std::string>& argv,
                       const std::string& output = "/dev/null") {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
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
inline double Seconds(const std::vector<std::string>& argv,
                      const std::string& output = "/dev/null") {
  const auto start = std::chrono::steady_clock::now();
  if (!RunQuietly(argv, output)) return -1;
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
  return spent.count();
}

// The least and the middle of repeated measurements: the least is what the work costs on a
// quiet machine, the median what a run usually costs.
struct Spread {
  double min = 0;
  double median = 0;
};

inline Spread SpreadOf(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  const double median =
      values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
  return {values.front(), median};
}

// Seconds of each run of two commands, taking turns so that a change in the machine's load
// falls on both, after one run of each so that neither pays for loading its libraries into
// the cache. Empty when a run failed.
inline std::pair<std::vector<double>, std::vector<double>> AlternateSeconds(
    const std::vector<std::string>& a, const std::vector<std::string>& b, int runs) {
  RunQuietly(a);
  RunQuietly(b);
  std::vector<double> first, second;
  for (int run = 0; run < runs; ++run) {
    const double x = Seconds(a), y = Seconds(b);
    if (x < 0 || y < 0) return {};
    first.push_back(x);
    second.push_back(y);
  }
  return {first, second};
}
