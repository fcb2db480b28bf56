// What starting costs, the program against the least an ncurses program does to show the same
// first picture, each run on a real pty of 80 x 25 and the two taking turns:
//  1. exec to the first full frame: from the spawn until the pty has carried every byte the
//     program writes before it waits for a key (learnt from one run that is left until it has
//     been silent for a while, and checked against the tail of every run);
//  2. memory at the menu, read once the picture is up: resident (VmRSS) and proportional (Pss
//     from smaps_rollup, each shared page divided among the processes that map it, so that a
//     runtime linked into the program weighs more than one shared with the peer);
//  3. the shared libraries mapped at the menu, from /proc/PID/maps, and whether any of the
//     drawing libraries (cairo, fontconfig, freetype) is among them.
// bench/start_up_bench.sh makes the home, captures the picture and checks that the peer draws
// it; it then runs this:
//
//   BUILD/bench/start_up_bench RUNS -- PROGRAM ARGS... -- PEER ARGS...
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "process_timing.h"

namespace {

using Clock = std::chrono::steady_clock;

// A descriptor closed when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

// The master side of a fresh 80 x 25 pty, or -1.
int OpenPty() {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return -1;
  const winsize size{25, 80, 0, 0};
  ::ioctl(master, TIOCSWINSZ, &size);
  return master;
}

// The program started in a session of its own with the pty's slave side as its controlling
// terminal and its standard input, output and error; 0 when it cannot start.
pid_t SpawnOnPty(int master, const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Opened by the new session's leader, the slave becomes its controlling terminal.
  posix_spawn_file_actions_addopen(&actions, 0, ::ptsname(master), O_RDWR, 0);
  posix_spawn_file_actions_adddup2(&actions, 0, 1);
  posix_spawn_file_actions_adddup2(&actions, 0, 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t pid = 0;
  const int spawned = ::posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : 0;
}

// Reads what the program writes until `enough` says the frame is there or, without a rule,
// until it has been silent for `silence`; false on the end of the output or after 10 s.
template <typename Enough>
bool ReadUntil(int master, std::string& output, Enough enough, std::chrono::milliseconds silence) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  char buffer[65536];
  while (!enough(output)) {
    pollfd ready{master, POLLIN, 0};
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    const int waited = ::poll(&ready, 1, static_cast<int>(std::min(left, silence).count()));
    if (waited == 0) return silence < left;  // silent long enough: the frame is whatever came
    const ssize_t got = ::read(master, buffer, sizeof buffer);
    if (got <= 0) return false;
    output.append(buffer, static_cast<size_t>(got));
  }
  return true;
}

// One line of /proc/PID/status, as a number of kB.
long StatusKb(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  return -1;
}

// The file names of the shared libraries mapped into the process.
std::set<std::string> MappedLibraries(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::set<std::string> libraries;
  for (std::string line; std::getline(maps, line);) {
    const size_t slash = line.rfind('/');
    if (slash == std::string::npos) continue;
    const std::string name = line.substr(slash + 1);
    if (name.find(".so") != std::string::npos) libraries.insert(name);
  }
  return libraries;
}

// The proportional set size of the process in kB, -1 where the kernel does not give it.
long ProportionalKb(pid_t pid) {
  std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
  for (std::string line; std::getline(rollup, line);)
    if (line.rfind("Pss:", 0) == 0) return std::stol(line.substr(4));
  return -1;
}

struct Run {
  double seconds = 0;
  long residentKb = 0;
  long proportionalKb = 0;
  std::set<std::string> libraries;
};

// What one program run shows: the frame it wrote within `frameBytes` (all it wrote before
// falling silent when no size is known yet), its time to that frame and its state at the menu.
struct Frame {
  std::string bytes;
  Run run;
};

std::optional<Frame> RunOnce(const std::vector<std::string>& argv,
                             std::optional<size_t> frameBytes) {
  const Descriptor master(OpenPty());
  if (master.get() < 0) return std::nullopt;
  Frame frame;
  const auto start = Clock::now();
  const pid_t pid = SpawnOnPty(master.get(), argv);
  if (pid == 0) return std::nullopt;
  const auto complete = [&](const std::string& output) {
    return frameBytes && output.size() >= *frameBytes;
  };
  const bool drawn = ReadUntil(master.get(), frame.bytes, complete,
                               std::chrono::milliseconds(frameBytes ? 10000 : 1000));
  frame.run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // The menu is up; what is resident now is what waiting at the menu holds.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  frame.run.residentKb = StatusKb(pid, "VmRSS");
  frame.run.proportionalKb = ProportionalKb(pid);
  frame.run.libraries = MappedLibraries(pid);
  ::kill(pid, SIGTERM);
  std::string rest;
  ReadUntil(
      master.get(), rest, [](const std::string&) { return false; },
      std::chrono::milliseconds(5000));
  ::kill(pid, SIGKILL);  // one that did not leave on SIGTERM must not hold the benchmark
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!drawn) return std::nullopt;
  return frame;
}

// The runs of one program: the first learns the frame, the others are timed against it.
struct Program {
  std::string name;
  std::vector<std::string> argv;
  std::string frame;
  std::vector<Run> runs;
};

bool Learn(Program& program) {
  RunOnce(program.argv, std::nullopt);  // its libraries into the cache
  const auto first = RunOnce(program.argv, std::nullopt);
  if (!first || first->bytes.empty()) return false;
  program.frame = first->bytes;
  return true;
}

// One timed run; false when it did not write the frame it wrote the first time.
bool TimeOnce(Program& program) {
  const auto frame = RunOnce(program.argv, program.frame.size());
  if (!frame || frame->bytes != program.frame) return false;
  program.runs.push_back(frame->run);
  return true;
}

template <typename Field>
Spread SpreadOfRuns(const Program& program, Field field) {
  std::vector<double> values;
  for (const Run& run : program.runs) values.push_back(field(run));
  return SpreadOf(values);
}

std::string Joined(const std::set<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : " ") + name;
  return joined;
}

bool Drawing(const std::string& library) {
  for (const char* name : {"libcairo", "libfontconfig", "libfreetype"})
    if (library.rfind(name, 0) == 0) return true;
  return false;
}

// `build` names the build in each figure (empty for the default one); `residentGoal` is its
// goal for resident memory.
void Report(const Program& ours, const Program& peer, const std::string& build,
            const std::string& residentGoal) {
  const Spread oursTime = SpreadOfRuns(ours, [](const Run& r) { return r.seconds * 1000; });
  const Spread peerTime = SpreadOfRuns(peer, [](const Run& r) { return r.seconds * 1000; });
  std::printf(
      "exec to the first full frame%s (80 x 25 pty, %zu runs each): %s min %.2f median %.2f ms, "
      "%s min %.2f median %.2f ms, ratio %.2f (of the minima %.2f) (goal <= 1.1)\n",
      build.c_str(), ours.runs.size(), ours.name.c_str(), oursTime.min, oursTime.median,
      peer.name.c_str(), peerTime.min, peerTime.median, oursTime.median / peerTime.median,
      oursTime.min / peerTime.min);
  const auto resident = [](const Run& r) { return static_cast<double>(r.residentKb); };
  const auto proportional = [](const Run& r) { return static_cast<double>(r.proportionalKb); };
  const Spread oursKb = SpreadOfRuns(ours, resident);
  const Spread peerKb = SpreadOfRuns(peer, resident);
  const Spread oursPss = SpreadOfRuns(ours, proportional);
  const Spread peerPss = SpreadOfRuns(peer, proportional);
  std::printf(
      "resident memory (RSS) at the menu%s: %s min %.0f median %.0f KB, %s min %.0f median %.0f "
      "KB, ratio %.2f (goal <= %s)\n",
      build.c_str(), ours.name.c_str(), oursKb.min, oursKb.median, peer.name.c_str(), peerKb.min,
      peerKb.median, oursKb.median / peerKb.median, residentGoal.c_str());
  std::printf(
      "proportional memory (PSS) at the menu%s: %s min %.0f median %.0f KB, %s min %.0f median "
      "%.0f KB, ratio %.2f (reported beside RSS)\n",
      build.c_str(), ours.name.c_str(), oursPss.min, oursPss.median, peer.name.c_str(), peerPss.min,
      peerPss.median, oursPss.median / peerPss.median);
  const std::set<std::string>& libraries = ours.runs.back().libraries;
  std::string drawing;
  for (const std::string& library : libraries)
    if (Drawing(library)) drawing += " " + library;
  std::printf(
      "shared libraries mapped at the menu: %s %zu (%s), %s %zu (%s); cairo, fontconfig "
      "or freetype mapped: %s\n",
      ours.name.c_str(), libraries.size(), Joined(libraries).c_str(), peer.name.c_str(),
      peer.runs.back().libraries.size(), Joined(peer.runs.back().libraries).c_str(),
      drawing.empty() ? "no" : ("YES," + drawing).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  const auto split = std::find(arguments.begin() + std::min<size_t>(arguments.size(), 2),
                               arguments.end(), std::string("--"));
  if (arguments.size() < 5 || arguments[1] != "--" || split == arguments.end()) {
    std::fprintf(stderr, "usage: start_up_bench RUNS -- PROGRAM ARGS... -- PEER ARGS...\n");
    return 2;
  }
  const int runs = std::stoi(arguments[0]);
  const auto name = [](const std::string& path) { return path.substr(path.rfind('/') + 1); };
  Program ours{name(arguments[2]), {arguments.begin() + 2, split}, {}, {}};
  Program peer{name(*(split + 1)), {split + 1, arguments.end()}, {}, {}};
  for (Program* program : {&ours, &peer}) {
    if (!Learn(*program)) {
      std::fprintf(stderr, "start_up_bench: %s did not draw its first frame\n",
                   program->name.c_str());
      return 1;
    }
  }
  for (int run = 0; run < runs; ++run) {
    if (!TimeOnce(ours) || !TimeOnce(peer)) {
      std::fprintf(stderr, "start_up_bench: a run did not draw the frame the first run drew\n");
      return 1;
    }
  }
  // The Debian package's build links the shared C++ runtime: start_up_bench.sh names it so.
  const char* build = std::getenv("QM_BENCH_BUILD");
  const char* residentGoal = std::getenv("QM_BENCH_RSS_GOAL");
  Report(ours, peer, build ? std::string(" (") + build + ")" : "",
         residentGoal ? residentGoal : "1.3");
  return 0;
}
