/*
 * Checks how a print stream is handed to an external render tool, both by calling RenderOnTool and
 * through a port set to pdf or png. Most tests put a shell script in the tool's place, which
 * leaves its arguments, input and output targets in files of a scratch directory for the test to
 * read after the run. What the tool prints comes back as job options, and its exit status decides
 * the number of the failure. At a port the tool runs as each job ends, on all the jobs so far.
 */
#include "platform/printer/render_tool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/disk/host_tree.h"
#include "platform/machine/control_flow.h"
#include "platform/machine/failure.h"
#include "platform/printer/printer_ports.h"
#include "support/golden.h"

namespace quillmark {
namespace {

using testing::HostFileBytes;

// A stand-in for quillmark-render in `dir`: a script that notes its arguments, its standard
// input and where its output and errors go, writes on both, and then does `then`.
std::string StandIn(const std::string& dir, const std::string& then) {
  const std::string path = dir + "/render";
  // The stream is a temporary and closes at the end of this statement. The script is then fully
  // written and no longer open for writing, without which Linux would refuse to run it.
  std::ofstream(path) << "#!/bin/sh\n"
                      << "printf '%s\\n' \"$@\" > '" << dir << "/arguments'\n"
                      << "cat > '" << dir << "/stream'\n"
                      << "outputs=$(readlink /proc/$$/fd/1 /proc/$$/fd/2)\n"
                      << "echo \"$outputs\" > '" << dir << "/outputs'\n"
                      << "echo scribble; echo scribble >&2\n"
                      << then << "\n";
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path;
}

TEST(RenderOnTool, RunsTheToolOnTheStreamWithTheOptionsAndItsOutputsNeverReachTheScreen) {
  const std::string dir = testing::ScratchDirectory("render_tool_arguments");
  RenderOptions options;
  options.format = OutputFormat::Png;
  options.paper = Paper::A4;
  options.pins = 24;
  options.leftMargin = 0.3;
  options.dpi = 100;
  // The length is given because the stream holds a zero byte: without it the string would stop
  // after the form feed, at 10 bytes instead of 14.
  const std::string stream("\x1b@LABEL\r\n\f\0END", 14);
  const JobOptions job = RenderOnTool(StandIn(dir, "echo media=iso_a4_210x297mm; echo PageSize=A4"),
                                      stream, options, dir + "/out.png");
  // The script writes one argument to a line, so this fixes their order as well as their values.
  EXPECT_EQ(HostFileBytes(dir + "/arguments"), "--port\npng\n-o\n" + dir +
                                                   "/out.png\n--paper\na4\n--pins\n24\n"
                                                   "--margin\n0.3\n--dpi\n100\n");
  EXPECT_EQ(HostFileBytes(dir + "/stream"), stream);
  // Its output is read back as the job options, never shown; its errors are kept in memory, to
  // say why it failed.
  const std::string outputs = HostFileBytes(dir + "/outputs");
  // readlink names standard output first and standard error second, one to a line: a pipe, then a
  // file in memory.
  EXPECT_TRUE(outputs.starts_with("pipe:[")) << outputs;
  EXPECT_TRUE(outputs.ends_with("\n/memfd:print-process-errors (deleted)\n")) << outputs;
  // The script also prints "scribble" on standard output; having no equals sign, it yields no
  // option.
  EXPECT_EQ(job, (JobOptions{{"media", "iso_a4_210x297mm"}, {"PageSize", "A4"}}));
}

TEST(RenderOnTool, TheToolsExitStatusIsThePortsFailure) {
  struct Case {
    const char* then;
    int number;
  };
  // The statuses 57 and 25 come through as they are. The others, and death by a signal, become 25.
  const Case cases[] = {
      {"exit 57", 57}, {"exit 25", 25}, {"exit 2", 25}, {"exit 1", 25}, {"kill -9 $$", 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.then);
    const std::string dir = testing::ScratchDirectory("render_tool_status");
    const std::string output = dir + "/out.pdf";
    try {
      RenderOnTool(StandIn(dir, c.then), "LABEL\r\n", RenderOptions(), output);
      ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.number(), c.number);
      // The failure names the file that was to be written, not the tool.
      EXPECT_EQ(failure.path(), output);
    }
  }
}

TEST(RenderOnTool, AMissingToolIsADeviceFault) {
  const std::string dir = testing::ScratchDirectory("render_tool_missing");
  // A tool that cannot be started gives the same number as one that runs and fails.
  EXPECT_EQ(testing::FailureNumber([&] {
              RenderOnTool(dir + "/no-such-tool", "LABEL\r\n", RenderOptions(), dir + "/x.pdf");
            }),
            25);
}

TEST(RenderOnTool, TheToolBesideTheProgram) {
  // The program here is the test itself, so the expected folder is that of the running test
  // binary.
  EXPECT_EQ(RenderToolBeside(),
            std::filesystem::read_symlink("/proc/self/exe").parent_path() / "quillmark-render");
}

void PrintJob(PrinterPorts& ports, const std::string& bytes) {
  PrinterChannel channel;
  channel.Open(ports.Target(1));
  channel.Write(bytes);
  channel.Close();
}

TEST(VirtualPrinterPort, EachJobEndsWithARunOfTheToolNamedOnEveryJobSoFar) {
  const std::string dir = testing::ScratchDirectory("render_tool_port");
  // The words before the colon are render settings; the name after it is taken relative to `dir`.
  PrinterPorts ports({"QM4_LPT1=pdf,a4:labels.pdf", "QM4_RENDER=" + StandIn(dir, "exit 0")}, dir);
  PrintJob(ports, "FIRST\r\n");
  EXPECT_EQ(HostFileBytes(dir + "/stream"), "FIRST\r\n");
  PrintJob(ports, "SECOND\r\n");
  // The script overwrites its copy of the stream at each run, so finding both jobs here shows that
  // the second run was given the first job again, with a form feed between the two.
  EXPECT_EQ(HostFileBytes(dir + "/stream"), "FIRST\r\n\fSECOND\r\n");
  // Pins and margin are passed with their defaults, 9 and 0.25, though the port names neither.
  EXPECT_EQ(HostFileBytes(dir + "/arguments"),
            "--port\npdf\n-o\n" + dir + "/labels.pdf\n--paper\na4\n--pins\n9\n--margin\n0.25\n");
}

TEST(VirtualPrinterPort, AnIoErrorOfTheToolIsAnIoError) {
  const std::string dir = testing::ScratchDirectory("render_tool_port_error");
  PrinterPorts ports({"QM4_LPT1=png:labels.png", "QM4_RENDER=" + StandIn(dir, "exit 57")}, dir);
  EXPECT_EQ(testing::FailureNumber([&] { PrintJob(ports, "LOST\r\n"); }), 57);
}

// A signal ends the wait for the render tool, and for the command a drawing is piped into, as
// it ends every other wait for a printer: within a slice of the wait, the tool or the command
// ended with it.
TEST(VirtualPrinterPort, AnInterruptionEndsTheWaitForTheToolAndTheCommand) {
  using Clock = std::chrono::steady_clock;
  using namespace std::chrono_literals;
  const std::string dir = testing::ScratchDirectory("render_tool_interrupted");
  // The case with a command needs the real tool, since there must be a drawing to pipe into it.
  const std::string tool = QM_BINARY_DIR "/src/quillmark-render";
  struct Case {
    const char* name;
    std::string port;
    std::string renderTool;
  };
  // Both sleeps last 3 seconds, well over the one second allowed after the signal, so a wait that
  // is not cut short fails the test.
  const Case cases[] = {
      {"the render tool", "pdf:labels.pdf", StandIn(dir, "exec sleep 3")},
      {"a command", "pdf:|exec sleep 3", tool},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Clock::time_point signalled = Clock::now() + 200ms;
    // The limit of 30 seconds is far off, which leaves the check as the thing that ends the wait.
    // It throws at every call from 200 ms on.
    const PrinterWait wait{30s, [&] {
                             if (Clock::now() >= signalled) throw ProgramInterrupted{SIGTERM};
                           }};
    PrinterPorts ports({"QM4_LPT1=" + c.port, "QM4_RENDER=" + c.renderTool}, dir, {}, wait);
    EXPECT_THROW(PrintJob(ports, "LABEL\r\n"), ProgramInterrupted);
    EXPECT_LT(Clock::now() - signalled, 1s);
  }
}

}  // namespace
}  // namespace quillmark
