#include "platform/printer/printer_command_target.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <csignal>
#include <fstream>

#include "platform/disk/host_tree.h"
#include "platform/machine/control_flow.h"
#include "platform/machine/failure.h"

namespace quillmark {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A job as Print Label sends one: a few buffers of 240 bytes, then its end.
const std::string kJob = [] {
  std::string job;
  for (int line = 0; line < 60; ++line) job += "FILE" + std::to_string(line) + ".DAT   1234\r\n";
  return job;
}();

void PrintJob(PrinterTarget& printer, std::string_view job) {
  for (std::size_t at = 0; at < job.size(); at += 240) printer.Write(job.substr(at, 240));
  printer.EndJob();
}

// The process whose id the command wrote to `file` is gone (and reaped).
bool ProcessGone(const std::string& file) {
  std::ifstream in(file);
  pid_t pid = 0;
  in >> pid;
  return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// A print whose command fails fails as a printer fault, however the timing falls: run often.
TEST(CommandPrinter, AFailedPrintIsAFaultEveryTime) {
  const std::string dir = testing::TestDirectory();
  struct Case {
    const char* name;
    std::string command;
  };
  const Case cases[] = {
      {"exits with 1 at once", "false"},
      {"stops reading after 10 bytes", "head -c 10 >'" + dir + "/head'"},
      {"reads it all and exits with 3", "cat >'" + dir + "/cat'; exit 3"},
      {"is killed", "head -c 100 >/dev/null; kill -9 $$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int run = 0; run < 20; ++run) {
      CommandPrinterTarget printer(c.command);
      EXPECT_EQ(testing::FailureNumber([&] { PrintJob(printer, kJob); }), 25) << "run " << run;
    }
  }
}

TEST(CommandPrinter, APrintReadToTheEndSucceedsEveryTime) {
  const std::string out = testing::TestDirectory() + "/out";
  for (int run = 0; run < 20; ++run) {
    SCOPED_TRACE(run);
    CommandPrinterTarget printer("cat >'" + out + "'");
    EXPECT_EQ(testing::FailureNumber([&] { PrintJob(printer, kJob); }), 0);
    EXPECT_EQ(testing::HostFileBytes(out), kJob);
  }
}

// A command that takes nothing, or does not end, is a printer fault once the deadline has
// passed, and is ended.
TEST(CommandPrinter, ACommandWaitedForInVainIsAFaultAfterTheDeadline) {
  const std::string pidFile = testing::TestDirectory() + "/pid";
  struct Case {
    const char* name;
    std::size_t jobSize;  // more than a pipe holds: the write waits
  };
  const Case cases[] = {{"never ends", 1000}, {"never reads", 1 << 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandPrinterTarget printer("echo $$ >'" + pidFile + "'; exec sleep 100000", kCommandJobIdle,
                                 {300ms});
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(testing::FailureNumber([&] { PrintJob(printer, std::string(c.jobSize, 'x')); }), 25);
    const auto waited = Clock::now() - start;
    EXPECT_GE(waited, 300ms);
    EXPECT_LT(waited, 3s);
    EXPECT_TRUE(ProcessGone(pidFile));
  }
}

// The interruption check ends every wait, at once, and the command with it.
TEST(CommandPrinter, AnInterruptionEndsEveryWait) {
  const std::string pidFile = testing::TestDirectory() + "/pid";
  struct Case {
    const char* name;
    std::size_t jobSize;
  };
  const Case cases[] = {{"waiting for the end", 1000}, {"waiting to write", 1 << 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clock::time_point signalled = Clock::now() + 200ms;
    // As the terminal's check does: once the signal has come, every check throws.
    const auto check = [&] {
      if (Clock::now() >= signalled) throw ProgramInterrupted{SIGTERM};
    };
    int signal = 0;
    {
      CommandPrinterTarget printer("echo $$ >'" + pidFile + "'; exec sleep 100000", kCommandJobIdle,
                                   {30s, check});
      try {
        PrintJob(printer, std::string(c.jobSize, 'x'));
      } catch (const ProgramInterrupted& interrupted) {
        signal = interrupted.signal;
      }
      EXPECT_LT(Clock::now() - signalled, 500ms);
    }  // the target goes as the program ends, without waiting again
    EXPECT_EQ(signal, SIGTERM);
    EXPECT_LT(Clock::now() - signalled, 1s);
    EXPECT_TRUE(ProcessGone(pidFile));
  }
}

}  // namespace
}  // namespace quillmark
