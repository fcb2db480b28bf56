/*
 * Checks how bytes written to a numbered port reach what that port is set to: a file, a device, a
 * FIFO, a command or a target in memory. Most tests build the ports from QM4_LPT settings and a
 * working directory, send jobs through a channel and then look at what arrived. BIOS status calls
 * count ports from 0, while targets, settings and PrintJob count from 1, so BiosStatus(0) speaks
 * of the port that PrintJob(ports, 1, ...) prints on. Failures are told apart by their number or
 * by the text of what().
 */
#include "platform/printer/printer_ports.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/disk/host_tree.h"
#include "platform/machine/failure.h"
#include "platform/printer/printer_command_target.h"
#include "support/golden.h"
#include "support/memory_printer_target.h"

namespace quillmark {
namespace {

using namespace std::chrono_literals;

// Waits (at most ten seconds) until `done` holds; the printer's command runs by itself.
bool Eventually(const std::function<bool()>& done) {
  // The sleep is the loop's step, so a condition that already holds returns without any wait.
  for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;
       std::this_thread::sleep_for(10ms)) {
    if (done()) return true;
  }
  // One last look, since the condition may have come true during the final sleep.
  return done();
}

// Each call is one whole job: closing the channel sends what is left in the 240-byte buffer and
// then ends the job.
void PrintJob(PrinterPorts& ports, int port, const std::string& bytes) {
  PrinterChannel channel;
  channel.Open(ports.Target(port), 240);
  channel.Write(bytes);
  channel.Close();
}

TEST(BiosStatus, LpStatusFormulas) {
  struct Case {
    const char* name;
    int lpStatus;
    std::uint8_t parallel, usb;
  };
  // Each parallel value is the lp status with the bits 0x48 flipped: 0xD8 gives 0x90 and 0x18
  // gives 0x50. The USB value is worked out as if bits 0x80 and 0x40 were set in the status, so
  // 0x18 gives 0x90 and 0x00 gives 0x88.
  const Case cases[] = {
      {"online, paper, no error, not busy", 0xD8, 0x90, 0x90},
      {"busy, acknowledge line low", 0x18, 0x50, 0x90},
      {"out of paper", 0xF8, 0xB0, 0xB0},
      {"error line low", 0xD0, 0x98, 0x98},
      {"nothing", 0x00, 0x48, 0x88},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParallelBiosStatus(c.lpStatus), c.parallel);
    EXPECT_EQ(UsbBiosStatus(c.lpStatus), c.usb);
  }
}

TEST(PrinterChannel, BuffersAndEndsTheJobOnClose) {
  PrinterPorts ports({}, testing::TestDirectory());
  auto memory = std::make_unique<MemoryPrinterTarget>();
  // Taken before the move: the port owns the target from then on, and the reference stays good as
  // long as the port keeps it.
  MemoryPrinterTarget& lpt2 = *memory;
  ports.SetPort(2, std::move(memory));
  PrinterChannel channel;
  channel.Open(ports.Target(2), 4);
  channel.Write("abc");
  EXPECT_EQ(lpt2.bytes(), "");
  // With 4 bytes to a buffer, "abc" waits; these six make nine bytes, so two full buffers go out
  // and "i" stays behind until the flush.
  channel.Write("defghi");
  EXPECT_EQ(lpt2.bytes(), "abcdefgh");
  channel.Flush();
  EXPECT_EQ(lpt2.bytes(), "abcdefghi");
  // A flush hands over bytes but does not end the job; only the close below does.
  EXPECT_TRUE(lpt2.jobs().empty());
  channel.Close();
  EXPECT_EQ(lpt2.jobs(), std::vector<std::string>{"abcdefghi"});
  EXPECT_FALSE(channel.IsOpen());
  EXPECT_EQ(testing::FailureNumber([&] { channel.Write("x"); }), 52);
  EXPECT_EQ(testing::FailureNumber([&] { ports.Target(3); }), 68);
}

TEST(PrinterChannel, PassesLongLinesWhole) {
  PrinterPorts ports({}, testing::TestDirectory());
  auto memory = std::make_unique<MemoryPrinterTarget>();
  MemoryPrinterTarget& lpt1 = *memory;
  ports.SetPort(1, std::move(memory));
  PrinterChannel channel;
  channel.Open(ports.Target(1), 240);
  // A cut line of stock 6 and the margin of a sleeve: no line end added at 80 columns.
  const std::string cutLine = std::string(132, '-') + "\r\n";
  const std::string margin = std::string(40, ' ') + std::string(60, 'x') + "\r\n";
  // The two lines before come to 236 bytes, so these 300 run across the end of the 240-byte buffer
  // and are longer than a whole one. They must still arrive in order and in the same job.
  const std::string longest = std::string(300, 'y');
  channel.Write(cutLine);
  channel.Write(margin);
  channel.Write(longest);
  channel.Close();
  EXPECT_EQ(lpt1.jobs(), std::vector<std::string>{cutLine + margin + longest});
}

TEST(PrinterPorts, DefaultFilesAppendAcrossOpens) {
  const std::string dir = testing::TestDirectory();
  // Bytes already in the file tell appending from truncating: both jobs must land after "old".
  testing::RunIn(dir, "printf old > LPT1.PRN");
  PrinterPorts ports({}, dir);
  EXPECT_EQ(ports.BiosStatus(0), kPrinterReady);
  PrintJob(ports, 1, "one\r\n");
  PrintJob(ports, 1, "two\r\n");
  EXPECT_EQ(testing::HostFileBytes(dir + "/LPT1.PRN"), "oldone\r\ntwo\r\n");
  PrintJob(ports, 2, "x");
  EXPECT_EQ(testing::HostFileBytes(dir + "/LPT2.PRN"), "x");
}

TEST(PrinterPorts, AFileInAMissingDirectoryIsNotReady) {
  const std::string dir = testing::TestDirectory();
  PrinterPorts ports({"QM4_LPT1=" + dir + "/none/out.prn", "QM4_LPT2=sub/out.prn"}, dir);
  EXPECT_EQ(ports.BiosStatus(0), kPrinterUnusable);
  EXPECT_EQ(ports.BiosStatus(1), kPrinterUnusable);
  // The same ports object turns ready once the directory exists, so the status has to be looked up
  // at each call, not kept from the start.
  testing::RunIn(dir, "mkdir sub");
  EXPECT_EQ(ports.BiosStatus(1), kPrinterReady);
  PrintJob(ports, 2, "relative to the working directory");
  EXPECT_EQ(testing::HostFileBytes(dir + "/sub/out.prn"), "relative to the working directory");
}

TEST(PrinterPorts, DevicesAndOtherPorts) {
  PrinterPorts ports({"QM4_LPT1=/dev/null", "QM4_LPT2=/dev/usb/lp-none"}, "/");
  EXPECT_EQ(ports.BiosStatus(0), kPrinterReady) << "a character device without LPGETSTATUS";
  PrintJob(ports, 1, "gone");
  EXPECT_EQ(ports.BiosStatus(1), kPrinterUnusable) << "an unplugged printer";
  EXPECT_EQ(ports.BiosStatus(2), kPrinterNotSelected);
  // Port answers null for a port without a target, where Target fails with 68.
  EXPECT_EQ(ports.Port(3), nullptr);
}

// What each port was set to, as a print is recorded with it.
TEST(PrinterPorts, EachKeepsTheTextItWasSetTo) {
  PrinterPorts ports({"QM4_LPT2=|lp -d box -o raw"}, testing::TestDirectory());
  // A new target leaves the text alone: port 2 still tells its command. Port 1, which was given no
  // setting, tells its default file.
  ports.SetPort(2, std::make_unique<MemoryPrinterTarget>());
  EXPECT_EQ(ports.Setting(1), "LPT1.PRN");
  EXPECT_EQ(ports.Setting(2), "|lp -d box -o raw");
  EXPECT_EQ(ports.Setting(3), "");
}

// Every failure of a target says why, in the host's words: the command's exit status, the
// errno's text, the wait that ran out.
TEST(PrinterPorts, AFailedJobSaysWhy) {
  const std::string dir = testing::ScratchDirectory("printer_ports_why");
  const std::string fifo = dir + "/stalled";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A reader that holds the FIFO open and reads nothing: the printer that stalled.
  std::FILE* reader = ::popen(("echo $$; exec sleep 30 <>'" + fifo + "'").c_str(), "r");
  ASSERT_NE(reader, nullptr);
  char pid[32] = "";
  // The shell prints its id before exec, and exec keeps the id, so this is the id of the sleep.
  // Killing it at the end lets pclose return without waiting out the 30 seconds.
  ASSERT_NE(std::fgets(pid, sizeof pid, reader), nullptr);
  const struct Case {
    std::string target;
    const char* why;
  } cases[] = {
      {"|false", "exited with status 1"},
      {"|echo no such queue >&2; exit 4", "exited with status 4: no such queue"},
      {"/dev/full", "No space left on device"},
      {fifo, "took nothing for 1 second"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    PrinterPorts ports({"QM4_LPT1=" + c.target}, dir, {}, {1s, [] {}});
    try {
      // 131072 bytes are twice what a Linux pipe holds by default, so the write to the stalled
      // FIFO has to wait and runs into the one-second limit.
      PrintJob(ports, 1, std::string(1 << 17, 'x'));
      ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_NE(std::string(failure.what()).find(c.why), std::string::npos) << failure.what();
    }
  }
  ::kill(std::atoi(pid), SIGKILL);
  ::pclose(reader);
}

TEST(PrinterPorts, MakersComeFirst) {
  MemoryPrinterTarget* made = nullptr;
  const PrinterTargetMaker memory = [&](const std::string& text) -> std::unique_ptr<PrinterTarget> {
    // Null declines a text. For a text it takes, the maker keeps a plain pointer in `made`, as
    // ownership goes to the ports.
    if (!text.starts_with("mem:")) return nullptr;
    auto target = std::make_unique<MemoryPrinterTarget>();
    made = target.get();
    return target;
  };
  PrinterPorts ports({"QM4_LPT2=mem:x"}, testing::TestDirectory(), {memory});
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(ports.Port(2), made);
  PrintJob(ports, 2, "captured");
  EXPECT_EQ(made->bytes(), "captured");
}

TEST(CommandPrinter, EachJobIsOneRun) {
  const std::string dir = testing::TestDirectory();
  // END is written once cat has seen the end of its input, so one END after each job shows one run
  // for each. The file is read right after the close, which therefore has to wait for the command
  // to finish.
  PrinterPorts ports({"QM4_LPT1=|cat >> '" + dir + "/out'; echo END >> '" + dir + "/out'"}, dir);
  EXPECT_EQ(ports.BiosStatus(0), kPrinterReady);
  PrintJob(ports, 1, "one");
  PrintJob(ports, 1, "two");
  EXPECT_EQ(testing::HostFileBytes(dir + "/out"), "oneEND\ntwoEND\n");
}

TEST(CommandPrinter, AJobEndsWhenOutputPauses) {
  const std::string dir = testing::TestDirectory();
  const std::string out = dir + "/out";
  // After 50 ms without output the job ends by itself: END appears although EndJob was not called,
  // and the next write starts a second run.
  CommandPrinterTarget printer("cat >> '" + out + "'; echo END >> '" + out + "'", 50ms);
  printer.Write("one");
  EXPECT_TRUE(Eventually([&] { return testing::HostFileBytes(out) == "oneEND\n"; }))
      << testing::HostFileBytes(out);
  printer.Write("two");
  printer.EndJob();
  EXPECT_EQ(testing::HostFileBytes(out), "oneEND\ntwoEND\n");
}

TEST(CommandPrinter, ACommandThatDiesFailsTheNextWrite) {
  CommandPrinterTarget printer("exit 3");
  int number = 0;
  // The first writes may still succeed while the shell is starting or exiting, so lines are sent
  // until one fails.
  EXPECT_TRUE(Eventually([&] {
    try {
      printer.Write("line\r\n");
    } catch (const Failure& f) {
      number = f.number();
    }
    return number != 0;
  }));
  EXPECT_EQ(number, 25);
  // The failure has been reported by the write, so ending the job must not throw again; an
  // exception here would fail the test.
  printer.EndJob();
}

}  // namespace
}  // namespace quillmark
