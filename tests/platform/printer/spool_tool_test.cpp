#include "platform/printer/spool_tool.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/printer/cups_server.h"

namespace quillmark {
namespace {

using testing::CupsServer;
using testing::HostFileBytes;

TEST(AnswerLines, SplitsLinesIntoWords) {
  struct Case {
    const char* name;
    const char* answer;
    std::vector<std::vector<std::string>> lines;
  };
  const Case cases[] = {
      {"lines of words",
       "labels-12 aborted\nlabels-13 completed\n",
       {{"labels-12", "aborted"}, {"labels-13", "completed"}}},
      {"no end on the last line", "a b c", {{"a", "b", "c"}}},
      {"blank lines and doubled blanks", "\n a  b \n\n", {{"a", "b"}}},
      {"nothing", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AnswerLines(c.answer), c.lines);
  }
}

TEST(SpoolTool, TheToolInTheHelperFolderOfTheProgram) {
  EXPECT_EQ(InstalledSpoolTool(), std::filesystem::read_symlink("/proc/self/exe").parent_path() /
                                      "../libexec/quillmark/quillmark-spool");
}

// What a run of the tool did: its exit status and what it wrote on each output.
struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the built tool with `arguments` (shell words) on `input`.
ToolRun Spool(const std::string& arguments, const std::string& input = "") {
  // A folder of this run's own: the tests of this file run side by side.
  const std::string dir = testing::ShortScratchFolder();
  std::ofstream(dir + "/in", std::ios::binary) << input;
  const std::string line = QM_BINARY_DIR "/libexec/quillmark/quillmark-spool " + arguments + " <'" +
                           dir + "/in' >'" + dir + "/out' 2>'" + dir + "/err'";
  const int status = std::system(line.c_str());
  ToolRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, HostFileBytes(dir + "/out"),
              HostFileBytes(dir + "/err")};
  std::filesystem::remove_all(dir);
  return run;
}

TEST(SpoolTool, AWrongCommandLineIsRefusedWithAPointerToHelp) {
  for (const char* arguments : {"", "frob", "status one two", "print --option novalue",
                                "print --title", "jobs", "status --title x"}) {
    SCOPED_TRACE(arguments);
    const ToolRun run = Spool(arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with("quillmark-spool: ")) << run.err;
    EXPECT_NE(run.err.find("\nTry 'quillmark-spool --help' for more information.\n"),
              std::string::npos)
        << run.err;
  }
}

// Each command answers -h and --help as the tool does, with its own usage and options.
TEST(SpoolTool, EachCommandTakesHelp) {
  for (const char* arguments : {"status --help", "print -h", "jobs --help"}) {
    SCOPED_TRACE(arguments);
    const ToolRun run = Spool(arguments);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(
        run.out.starts_with("usage: quillmark-spool " + std::string(arguments).substr(0, 4)))
        << run.out;
    EXPECT_EQ(run.err, "");
  }
  EXPECT_NE(Spool("print --help").out.find("  --title=TITLE"), std::string::npos);
}

class SpoolToolQueue : public testing::CupsServerTest {};

TEST_F(SpoolToolQueue, Status_TellsTheQueuesState) {
  server_->AddQueue("told");
  EXPECT_EQ(Spool("status told").out,
            "printer-state idle\nprinter-is-accepting-jobs true\nprinter-state-reasons none\n");
  server_->Run("cupsdisable told && cupsreject told");
  const ToolRun run = Spool("status told");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "printer-state stopped\nprinter-is-accepting-jobs false\n"
            "printer-state-reasons paused\n");
}

TEST_F(SpoolToolQueue, Print_NamesTheJobAndSendsItsInput) {
  server_->AddQueue("sent");
  const std::string job("\x1b@LABEL\r\n\0\xff\f", 12);
  const ToolRun run = Spool("print sent --title 'WORK DISK' --type application/vnd.cups-raw", job);
  EXPECT_EQ(run.status, 0) << run.err;
  ASSERT_TRUE(run.out.starts_with("sent-") && run.out.ends_with("\n")) << run.out;
  EXPECT_EQ(server_->PrintedBy("sent", job.size()), job);

  const std::string name = run.out.substr(0, run.out.size() - 1);
  ToolRun jobs;
  const std::string told = name + " completed\n99999 unknown\n";
  for (int i = 0; i < 100 && jobs.out != told; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    jobs = Spool("jobs " + name + " 99999");
  }
  EXPECT_EQ(jobs.out, told);  // a job the server does not know is told as one
  EXPECT_EQ(jobs.status, 0);
}

TEST_F(SpoolToolQueue, ARefusalIsStatusOneWithTheServersReason) {
  server_->AddQueue("shut");
  server_->Run("cupsreject shut");
  for (const char* arguments : {"print shut", "print nowhere", "status nowhere"}) {
    SCOPED_TRACE(arguments);
    const ToolRun run = Spool(arguments, "refused\r\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with("quillmark-spool: ") && run.err.size() > 20) << run.err;
  }
  EXPECT_EQ(server_->OutputOf("shut"), "");
}

// The tool reads the job from its writer until the end of the input; when the writer dies
// half-way, that end comes too, and must not print half a job as a whole one.
TEST_F(SpoolToolQueue, AJobWhoseWriterDiesHalfWayIsNotPrinted) {
  server_->AddQueue("half");
  const std::string dir = testing::ShortScratchFolder();
  const std::string fifo = dir + "/job";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int feed =
      ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);  // read and write: never blocks on a FIFO
  ASSERT_GE(feed, 0);
  // The writer: a shell that starts the tool on the FIFO and waits for it.
  const std::string line = "exec sh -c '" QM_BINARY_DIR
                           "/libexec/quillmark/quillmark-spool print half <" +
                           fifo + " >" + dir + "/out & wait'";
  const pid_t writer = ::fork();
  if (writer == 0) {
    ::execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ASSERT_EQ(::write(feed, "FIRST HALF\r\n", 12), 12);
  std::string name;
  for (int i = 0; i < 100 && !name.ends_with("\n"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    name = HostFileBytes(dir + "/out");
  }
  ASSERT_TRUE(name.starts_with("half-")) << name;  // the document has begun
  ::kill(writer, SIGKILL);
  ::waitpid(writer, nullptr, 0);
  (void)!::write(feed, "SECOND HALF\r\n", 13);
  ::close(feed);  // the end of the input

  name.pop_back();
  // The server holds a job whose document never ended, or ends it; it never completes it.
  std::string state;
  for (int i = 0; i < 100 && (state.empty() || state == "pending" || state == "processing"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::string told = Spool("jobs " + name).out;
    state = told.starts_with(name + " ")
                ? told.substr(name.size() + 1, told.size() - name.size() - 2)
                : "";
  }
  EXPECT_TRUE(state == "pending-held" || state == "aborted" || state == "canceled") << state;
  EXPECT_EQ(server_->OutputOf("half"), "");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace quillmark
