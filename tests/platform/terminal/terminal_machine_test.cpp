#include "platform/terminal/terminal_machine.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/machine/control_flow.h"
#include "platform/terminal/terminal_pty.h"

namespace quillmark {
namespace {

// Runs `body` in a child process whose controlling terminal is the pty, as a program started
// in that terminal would be; returns what the child wrote to the terminal and its report.
struct ChildRun {
  std::string terminal;
  std::string report;
  int status = 0;
};

// One step of the typing into the terminal: once the terminal has shown `after` (at once when
// empty) and `delay` has passed since, `bytes` are typed; then the next step.
struct TypedStep {
  std::string after;
  std::chrono::milliseconds delay;
  std::string bytes;
};

ChildRun RunOnPty(Pty& pty, const std::function<std::string(TerminalMachine&)>& body,
                  const std::vector<TypedStep>& typing = {},
                  std::vector<std::string> arguments = {"quillmark"},
                  const char* term = "xterm-256color") {
  const winsize size{25, 80, 0, 0};
  ::ioctl(pty.master.get(), TIOCSWINSZ, &size);
  int report[2];
  EXPECT_EQ(::pipe(report), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(report[0]);
    ::setsid();
    const int tty = ::open(pty.slaveName.c_str(), O_RDWR);  // becomes the controlling terminal
    for (int fd : {0, 1, 2}) ::dup2(tty, fd);
    ::setenv("SHELL", "/bin/sh", 1);
    ::setenv("TERM", term, 1);
    // The pictures these tests expect are in colour and UTF-8, whatever the tests run under.
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::unsetenv("NO_COLOR");
    std::string text;
    try {
      std::vector<char*> argv;
      for (std::string& argument : arguments) argv.push_back(argument.data());
      TerminalMachine machine(static_cast<int>(argv.size()), argv.data());
      text = body(machine);
    } catch (...) {
      _exit(2);
    }
    if (::write(report[1], text.data(), text.size()) < 0) _exit(3);
    _exit(0);
  }
  ::close(report[1]);
  ChildRun run;
  std::size_t step = 0;
  std::optional<std::chrono::steady_clock::time_point> shown;  // when the step's text came
  bool ended = false;
  for (int i = 0; i < 500 && !ended; ++i) {  // at most five seconds
    run.terminal += pty.Output(0.01);
    const auto now = std::chrono::steady_clock::now();
    if (step < typing.size() && !shown &&
        run.terminal.find(typing[step].after) != std::string::npos) {
      shown = now;
    }
    if (shown && now - *shown >= typing[step].delay) {
      pty.Type(typing[step++].bytes);
      shown.reset();
    }
    ended = ::waitpid(child, &run.status, WNOHANG) == child;
  }
  if (!ended) {  // still waiting for what never came: the test fails, and does not hang
    ::kill(child, SIGKILL);
    ::waitpid(child, &run.status, 0);
  }
  run.terminal += pty.Output();
  char buffer[512];
  ssize_t n;
  while ((n = ::read(report[0], buffer, sizeof buffer)) > 0) run.report.append(buffer, n);
  ::close(report[0]);
  return run;
}

// The first key within three seconds; None after that.
Key WaitForKey(TerminalMachine& machine) {
  const double until = machine.Timer() + 3;
  while (machine.Timer() < until) {
    if (const Key key = machine.PollKey(); !key.IsNone()) return key;
    machine.WaitForInput(until);
  }
  return Key::None();
}

// The times the calling thread has given up the processor: each sleep that ended.
long VoluntarySwitches() {
  rusage usage{};
  ::getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_nvcsw;
}

struct Slept {
  double seconds;
  long wakes;
};

// Shows `marker` to the typist on the terminal, then waits for input with no deadline as a
// loop of keys does: how long that slept, and how often the program woke meanwhile.
Slept SayAndWait(TerminalMachine& machine, std::string_view marker) {
  machine.PollKey();
  WriteAll(STDERR_FILENO, marker);
  const long before = VoluntarySwitches();
  const auto start = std::chrono::steady_clock::now();
  machine.WaitForInput(std::nullopt);
  const std::chrono::duration<double> slept = std::chrono::steady_clock::now() - start;
  return {slept.count(), VoluntarySwitches() - before};
}

TEST(TerminalMachine, KeysAndMouseFromTheTerminal) {
  Pty pty;
  const ChildRun run =
      RunOnPty(pty,
               [](TerminalMachine& machine) {
                 std::string report;
                 report += WaitForKey(machine) == Key::Char('x') ? "x " : "no x ";
                 report += WaitForKey(machine) == Key::Extended(scan::kUp) ? "up " : "no up ";
                 const MouseRegisters status = machine.MouseDriver({3, 0, 0, 0});
                 report += std::to_string(status.bx) + ":" + std::to_string(status.cx / 8) + "," +
                           std::to_string(status.dx / 8);
                 return report + (machine.MouseDriver({0, 0, 0, 0}).ax == -1 ? " mouse" : " none");
               },
               // The input goes once the program waits for it, after its first frame: x, Up and the
               // left button down at column 10, row 4.
               {{"\x1b[?2026l", {}, "x\x1b[A\x1b[<0;10;4M"}});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.report, "x up 1:9,3 mouse");
}

// Waiting for input, the program sleeps: a wait with no deadline until a key typed 0.3 s
// later, a wait with one until its tick, even with a click typed at once, which a loop of
// keys does not read (a mouse reader finds it afterwards). Each wait wakes the program only
// for what came, where a wait that looks every 10 ms would wake it 30 times.
TEST(TerminalMachine, WaitForInputSleepsUntilInputOrTheDeadline) {
  Pty pty;
  const ChildRun run =
      RunOnPty(pty,
               [](TerminalMachine& machine) {
                 // A wake for the key, or for the click and the deadline; a spare one for the
                 // scheduler. The count is told only when there were more.
                 const auto quiet = [](long woke, long most) {
                   return woke <= most ? std::string("quiet") : "woke " + std::to_string(woke);
                 };
                 std::string report;
                 const Slept forKey = SayAndWait(machine, "[key?]");
                 report += forKey.seconds >= 0.25 ? "slept, " : "woke early, ";
                 report += quiet(forKey.wakes, 2) + ", ";
                 report += machine.PollKey() == Key::Char('x') ? "x; " : "no x; ";

                 machine.PollKey();
                 WriteAll(STDERR_FILENO, "[click]");
                 const double until = machine.Timer() + 0.3;
                 const long before = VoluntarySwitches();
                 int waits = 0;
                 for (; machine.Timer() < until && waits < 100; ++waits)
                   machine.WaitForInput(until);
                 report += waits <= 2 ? "on time, " : "waits " + std::to_string(waits) + ", ";
                 report += quiet(VoluntarySwitches() - before, 4) + ", ";
                 report += machine.MouseDriver({3, 0, 0, 0}).bx == 1 ? "press" : "no press";
                 return report;
               },
               {{"[key?]", std::chrono::milliseconds(300), "x"},
                {"[click]", {}, "\x1b[<0;10;4M"}});  // left button down at column 10, row 4
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.report, "slept, quiet, x; on time, quiet, press");
}

// The deadlines of the terminal itself wake a wait that has none: a lone Esc is a key once
// its sequence has had time to follow, and the tones of a run sound in turn on the console.
TEST(TerminalMachine, WaitForInputKeepsTheEscTimeoutAndTheTonesTurns) {
  Pty pty;
  const ChildRun run = RunOnPty(
      pty,
      [](TerminalMachine& machine) {
        const Slept forEsc = SayAndWait(machine, "[esc]");
        std::string report = machine.PollKey() == Key::Char(keys::kEsc) ? "esc " : "no esc ";
        report += forEsc.seconds < 1 ? "in time; " : "late; ";
        // The last tone is due two ticks on; the answer to it comes only once it has sounded.
        for (int frequency : {1000, 1500, 600}) machine.Tone(frequency, 1);
        machine.WaitForInput(std::nullopt);
        return report + "tones " + machine.PollKey().Text();
      },
      {{"[esc]", {}, "\x1b"}, {"\x1b[10;600]", {}, "y"}}, {"quillmark"}, "linux");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.report, "esc in time; tones y");
  const std::size_t first = run.terminal.find("\x1b[10;1000]");
  const std::size_t second = run.terminal.find("\x1b[10;1500]");
  const std::size_t third = run.terminal.find("\x1b[10;600]");
  ASSERT_NE(third, std::string::npos) << ::testing::PrintToString(run.terminal);
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
}

// ESCDELAY (milliseconds, as curses reads it) lengthens the wait for a sequence after Esc: an
// Up whose bytes come 0.3 s apart is still Up, where the usual 25 ms would give Esc, [ and A.
TEST(TerminalMachine, EscDelayFromTheEnvironment) {
  Pty pty;
  ::setenv("ESCDELAY", "3000", 1);
  const ChildRun run =
      RunOnPty(pty,
               [](TerminalMachine& machine) {
                 const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(4);
                 while (std::chrono::steady_clock::now() < end) {
                   const Key key = machine.PollKey();
                   if (key == Key::Extended(scan::kUp)) return std::string("up");
                   if (!key.IsNone()) return "key " + key.Text();
                   machine.WaitForInput(machine.Timer() + 0.1);
                 }
                 return std::string("nothing");
               },
               {{"\x1b[?2026l", {}, "\x1b"}, {"", std::chrono::milliseconds(300), "[A"}});
  ::unsetenv("ESCDELAY");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.report, "up");
}

// The page is shown before every wait on a drive or the printer, many times for one read:
// showing a page the terminal already shows must send nothing at all.
TEST(TerminalMachine, PresentingAnUnchangedPageSendsNothing) {
  Pty pty;
  const ChildRun run = RunOnPty(pty, [](TerminalMachine& machine) {
    machine.Video().cells().fill({' ', 0x2F});
    for (int i = 0; i < 1000; ++i) machine.Present();
    machine.Video().At(12, 33) = {'#', 0x2F};
    for (int i = 0; i < 1000; ++i) machine.Present();
    const VideoPage& page = machine.Video();
    page.At(12, 34);  // only read: nothing to send
    machine.Present();
    machine.Video().cursorShape = CursorShape::Underline;  // the cursor alone changes
    for (int i = 0; i < 1000; ++i) machine.Present();
    return std::string("ok");
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.report, "ok");
  // Three frames, the whole page, the one cell and the cursor, each inside its
  // synchronized-update marks; nothing else came from the 3000 presents.
  std::size_t frames = 0;
  for (std::size_t at = run.terminal.find("\x1b[?2026h"); at != std::string::npos;
       at = run.terminal.find("\x1b[?2026h", at + 1)) {
    ++frames;
  }
  EXPECT_EQ(frames, 3u) << ::testing::PrintToString(run.terminal);
}

TEST(TerminalMachine, CommandProcessorRunsInCookedModeAndItsOutputStays) {
  Pty pty;
  const ChildRun run = RunOnPty(pty, [](TerminalMachine& machine) {
    machine.Video().cells().fill({' ', 0x2F});
    machine.Present();
    machine.RunCommandProcessor(
        "stty -a | tr ' ;' '\\n\\n' | grep -x -e icanon -e -icanon; "
        "echo done");
    for (int column = 75; column <= 78; ++column) machine.Video().At(22, column) = {'#', 0x2F};
    machine.Present();
    return std::string("ok");
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.report, "ok");
  const std::size_t done = run.terminal.find("icanon\ndone\n");
  ASSERT_NE(done, std::string::npos) << testing::PrintToString(run.terminal);
  const std::string after = run.terminal.substr(done);
  // Only the four cells written afterwards are drawn; nothing clears what the command wrote.
  EXPECT_NE(after.find("\x1b[22;75H\x1b[0;97;42m####"), std::string::npos)
      << testing::PrintToString(after);
  EXPECT_EQ(after.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(after.find("    "), std::string::npos);
}

// A wait far from the keyboard asks whether to end: not until a terminating signal has come,
// then at every call, so that no wait on the way out starts again.
TEST(TerminalMachine, ThrowIfInterruptedAfterATerminatingSignal) {
  Pty pty;
  const ChildRun run = RunOnPty(pty, [](TerminalMachine& machine) {
    std::string report;
    const auto ask = [&] {
      try {
        machine.ThrowIfInterrupted();
        report += "on ";
      } catch (const ProgramInterrupted& interrupted) {
        report += "end " + std::to_string(interrupted.signal) + " ";
      }
    };
    ask();
    ::raise(SIGWINCH);
    ask();
    ::raise(SIGTERM);
    ask();
    ask();
    return report;
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.report, "on on end 15 end 15 ");
}

TEST(TerminalMachine, EnvironmentAndCommandTail) {
  Pty pty;
  const ChildRun run = RunOnPty(
      pty,
      [](TerminalMachine& machine) {
        const auto& strings = machine.EnvironmentStrings();
        const bool hasShell =
            std::find(strings.begin(), strings.end(), "SHELL=/bin/sh") != strings.end();
        const double timer = machine.Timer();
        const CalendarDate today = machine.Today();
        return std::string(hasShell ? "env " : "no env ") + "[" + machine.CommandTail() + "] " +
               (timer >= 0 && timer < 86400 ? "timer " : "no timer ") +
               (today.year >= 2020 && today.month >= 1 && today.day >= 1 ? "today" : "no today");
      },
      {}, {"quillmark", "myprn", "", "x"});
  EXPECT_EQ(run.report, "env [myprn  x] timer today");
}

}  // namespace
}  // namespace quillmark
