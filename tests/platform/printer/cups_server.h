#pragma once
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/disk/host_tree.h"
#include "platform/printer/printer_ports.h"

namespace quillmark::testing {

// A new folder of this test's own under the temporary folder, short enough for the path of a
// socket in it; empty when none can be made.
inline std::string ShortScratchFolder() {
  std::string folder = (std::filesystem::temp_directory_path() / "qm-cups-XXXXXX").string();
  return ::mkdtemp(folder.data()) ? folder : "";
}

// Runs tests/support/SCRIPT with `arguments` (for the shell), adding what it prints to
// `output`; its exit status, or -1 when it could not run or was killed.
inline int RunSupportScript(const std::string& script, const std::string& arguments,
                            std::string& output) {
  const std::string line = "bash '" QM_SOURCE_DIR "/tests/support/" + script + "' " + arguments;
  std::FILE* pipe = ::popen(line.c_str(), "r");
  if (!pipe) return -1;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  const int status = ::pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A CUPS server of the test program's own (tests/support/cups_server.sh), which the libcups
// calls of this thread reach through CUPS_SERVER. Empty Problem() when it runs.
class CupsServer {
 public:
  CupsServer() {
    dir_ = ShortScratchFolder();
    if (dir_.empty()) {
      problem_ = "no temporary folder";
      return;
    }
    std::string socket;
    if (Script("start", socket) != 0) {
      problem_ = socket.empty() ? "cupsd did not start" : socket;
      return;
    }
    socket_ = socket.substr(0, socket.find('\n'));
    Point(socket_);
  }
  CupsServer(const CupsServer&) = delete;
  CupsServer& operator=(const CupsServer&) = delete;
  ~CupsServer() {
    if (dir_.empty()) return;
    std::string ignored;
    Script("stop", ignored);
    std::error_code error;
    std::filesystem::remove_all(dir_, error);
  }

  const std::string& Problem() const { return problem_; }
  const std::string& Socket() const { return socket_; }
  const std::string& Folder() const { return dir_; }

  // Makes the queue `name`, printing into OutputOf(name); "failing" aborts every job.
  void AddQueue(const std::string& name, const std::string& kind = "") {
    std::string ignored;
    ASSERT_EQ(Script("queue", ignored, name + " " + kind), 0);
  }
  // Runs a CUPS command (cupsdisable, cupsreject, lpadmin ...) against this server.
  void Run(const std::string& command) {
    ASSERT_EQ(std::system(("CUPS_SERVER='" + socket_ + "' " + command).c_str()), 0) << command;
  }
  std::string OutputOf(const std::string& queue) const {
    return HostFileBytes(dir_ + "/out/" + queue);
  }
  // What the queue has printed, once it holds `size` bytes or more (waited for briefly).
  std::string PrintedBy(const std::string& queue, std::size_t size) const {
    for (int i = 0; i < 100 && OutputOf(queue).size() < size; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return OutputOf(queue);
  }

  // Where this thread's libcups calls go from now on: a server's socket, or any other path.
  static void Point(const std::string& server) {
    ::setenv("CUPS_SERVER", server.c_str(), 1);
    cupsSetServer(nullptr);  // read CUPS_SERVER again
  }

 private:
  int Script(const std::string& command, std::string& output, const std::string& more = "") {
    return RunSupportScript("cups_server.sh", command + " '" + dir_ + "' " + more, output);
  }

  std::string dir_;
  std::string socket_;
  std::string problem_;
};

// A job through a port set to `target`, as Print Label sends one, its documents drawn by this
// build's render tool and queued by its spool tool.
inline void PrintThroughPort(const std::string& target, const std::string& bytes,
                             const PrintJobHint& hint) {
  PrinterPorts ports({"QM4_LPT1=" + target, "QM4_RENDER=" QM_BINARY_DIR "/src/quillmark-render",
                      "QM4_SPOOL=" QM_BINARY_DIR "/libexec/quillmark/quillmark-spool"});
  PrinterChannel channel;
  channel.Open(ports.Target(1), 240);
  channel.HintJob(hint);
  channel.Write(bytes);
  channel.EndJob();
  channel.Close();
}

// A suite of tests on the one cupsd of the suite, to which each test points libcups; each test
// makes the queues it needs. A test is skipped, saying why, when cupsd cannot start.
class CupsServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = std::make_unique<CupsServer>(); }
  static void TearDownTestSuite() { server_.reset(); }
  void SetUp() override {
    if (!server_->Problem().empty()) GTEST_SKIP() << "no CUPS server: " << server_->Problem();
    CupsServer::Point(server_->Socket());
  }

  static inline std::unique_ptr<CupsServer> server_;
};

}  // namespace quillmark::testing
