// Labels printed on a thermal label printer through the drivers Linux users print with: a CUPS
// queue of Debian's DYMO driver, whose own filters turn our document into the LabelWriter's
// raster on a file: device, and a driverless queue of an LPrint printer application printing to
// a socket: device this test listens on; the LabelWriter's raster checked dot for dot.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/machine/host_fd.h"
#include "platform/printer/cups_server.h"
#include "platform/printer/dymo_raster.h"
#include "support/golden.h"

namespace quillmark {
namespace {

using namespace std::chrono_literals;

constexpr char kDymoDriver[] = "/usr/lib/cups/driver/dymo";
constexpr char kLabelWriter[] = "dymo:0/cups/model/lw450.ppd";  // a LabelWriter 450

// Whether the queue's jobs have all ended, waited for up to 30 seconds: the driver's filters
// rasterise the document before the device gets a byte.
bool JobsEnded(const std::string& queue) {
  for (int i = 0; i < 600; ++i) {
    cups_job_t* jobs = nullptr;
    const int active =
        cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(active, jobs);
    if (active == 0) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

class LabelWriterQueue : public testing::CupsServerTest {
 protected:
  void SetUp() override {
    CupsServerTest::SetUp();
    if (IsSkipped()) return;
    if (!std::filesystem::exists(kDymoDriver))
      GTEST_SKIP() << "no DYMO driver (Debian package printer-driver-dymo)";
    const std::string ppd = server_->Folder() + "/lw450.ppd";
    ASSERT_EQ(std::system((std::string(kDymoDriver) + " cat " + kLabelWriter + " >" + ppd).c_str()),
              0);
    server_->AddQueue(queue_, "ppd " + ppd);
  }

  const std::string queue_ = "LabelWriter" + std::to_string(++queues_);
  static inline int queues_ = 0;
};

TEST_F(LabelWriterQueue, ABoxOfDisketteLabelsIsOneJobOfLabelsOfTheirOwnSizeInDots) {
  // Two stock 4 labels, one job, as quillmark-label sends a box of disks.
  testing::PrintThroughPort("pdf,sheet=dymo-30258:cups:" + queue_,
                            "FIRST LABEL OF THE BOX\r\nWITH TWO LINES\r\n\fSECOND LABEL\r\n",
                            {.stock = 4, .title = "box"});
  ASSERT_TRUE(JobsEnded(queue_));
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue_.c_str(), 0, CUPS_WHICHJOBS_ALL);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(jobs[0].state, IPP_JSTATE_COMPLETED);
  cupsFreeJobs(count, jobs);

  const std::vector<testing::DymoLabel> labels = testing::DymoLabels(server_->OutputOf(queue_));
  ASSERT_EQ(labels.size(), 2u);
  const std::string dir = testing::ScratchDirectory("labelwriter_queue");
  for (std::size_t n = 0; n < labels.size(); ++n) {
    SCOPED_TRACE("label " + std::to_string(n + 1));
    // 2 3/4 inch long at the LabelWriter's 300 dots an inch: the 30258's size, not the
    // queue's own paper (30256 shipping labels, 4 inches long).
    EXPECT_EQ(labels[n].length, 825);
    // Every dot on the label's 2 1/8 inch (638 dots), the text turned: its lines run along the
    // label, from near its top.
    const auto [first, last] = labels[n].InkColumns();
    EXPECT_GE(first, 0);
    EXPECT_LT(last, 638);
    EXPECT_LE(labels[n].rows.size(), 825u);
    std::ofstream(dir + "/label" + std::to_string(n + 1) + ".pbm")
        << testing::DymoLabelPbm(labels[n], 672);
  }
  // The first label's longer line, 22 characters at 10 an inch drawn within what the printer
  // prints of the label (0.22 inch of its top it cannot print), runs along it whole: some 590
  // of its 825 rows, where a line that ran into that edge would be cut.
  const auto inked = [](const testing::DymoLabel& label) {
    int first = -1;
    int last = -1;
    for (std::size_t row = 0; row < label.rows.size(); ++row) {
      if (label.rows[row].find_first_not_of('\0') == std::string::npos) continue;
      if (first < 0) first = static_cast<int>(row);
      last = static_cast<int>(row);
    }
    return last - first + 1;
  };
  EXPECT_GT(inked(labels[0]), 560);
  EXPECT_LT(inked(labels[1]), inked(labels[0]));
}

// A printer on a socket: device, as the test's own: it takes one connection on a port of
// 127.0.0.1 and keeps what arrives.
class SocketPrinter {
 public:
  SocketPrinter() : listener_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (!listener_ || ::bind(listener_.get(), reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener_.get(), 1) != 0 ||
        ::getsockname(listener_.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    port_ = ntohs(address.sin_port);
    reader_ = std::thread([this] { Read(); });
  }
  SocketPrinter(const SocketPrinter&) = delete;
  SocketPrinter& operator=(const SocketPrinter&) = delete;
  ~SocketPrinter() {
    done_ = true;
    if (reader_.joinable()) reader_.join();
  }

  int Port() const { return port_; }
  std::string Received() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return received_;
  }

 private:
  void Read() {
    HostFd connection;
    while (!done_) {
      pollfd watched{connection ? connection.get() : listener_.get(), POLLIN, 0};
      if (::poll(&watched, 1, 50) <= 0) continue;
      if (!connection) {
        connection = HostFd(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
        continue;
      }
      char buffer[65536];
      const ssize_t got = ::read(connection.get(), buffer, sizeof buffer);
      if (got <= 0) {
        connection.Close();
        continue;
      }
      const std::lock_guard<std::mutex> lock(mutex_);
      received_.append(buffer, static_cast<std::size_t>(got));
    }
  }

  HostFd listener_;
  int port_ = 0;
  std::atomic<bool> done_ = false;
  std::mutex mutex_;
  std::string received_;
  std::thread reader_;
};

// A port no one listens on now, for the printer application's IPP.
int FreePort() {
  const HostFd probe(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(probe.get(), reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::getsockname(probe.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return 0;
  return ntohs(address.sin_port);
}

// An LPrint printer application of the test's own (tests/support/lprint_server.sh) with a
// LabelWriter 450 on the socket printer, and a driverless queue of it in the test's cupsd.
class LPrintQueue : public testing::CupsServerTest {
 protected:
  void SetUp() override {
    CupsServerTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_NE(printer_.Port(), 0);
    dir_ = server_->Folder() + "/lprint-" + queue_;
    std::filesystem::create_directories(dir_);
    const int port = FreePort();
    std::string why;
    if (Script("start " + std::to_string(port), why) == 77) GTEST_SKIP() << why;
    started_ = true;
    std::string ignored;
    ASSERT_EQ(Script("printer LabelWriter socket://127.0.0.1:" + std::to_string(printer_.Port()) +
                         " dymo_lw-450",
                     ignored),
              0);
    server_->AddQueue(
        queue_, "everywhere ipp://localhost:" + std::to_string(port) + "/ipp/print/LabelWriter");
  }
  void TearDown() override {
    std::string ignored;
    if (started_) Script("stop", ignored);
  }

  // Runs "lprint_server.sh COMMAND DIR ARGUMENTS" for `command` "COMMAND ARGUMENTS".
  int Script(const std::string& command, std::string& output) {
    const std::size_t blank = std::min(command.find(' '), command.size());
    return testing::RunSupportScript("lprint_server.sh",
                                     command.substr(0, blank) + " '" + dir_ + "' " +
                                         command.substr(std::min(blank + 1, command.size())),
                                     output);
  }

  SocketPrinter printer_;
  const std::string queue_ = "LPrint" + std::to_string(++queues_);
  static inline int queues_ = 0;
  std::string dir_;
  bool started_ = false;
};

TEST_F(LPrintQueue, ABoxOfDisketteLabelsReachesTheLabelWriterAsLabelsOfTheirOwnSize) {
  testing::PrintThroughPort("pdf,sheet=dymo-30258:cups:" + queue_,
                            "FIRST LABEL OF THE BOX\r\nWITH TWO LINES\r\n\fSECOND LABEL\r\n",
                            {.stock = 4, .title = "box"});
  std::vector<testing::DymoLabel> labels;
  // Both labels, once LPrint has rasterised and sent them (waited for up to 30 seconds).
  for (int i = 0; i < 600 && labels.size() < 2; ++i) {
    std::this_thread::sleep_for(50ms);
    labels = testing::DymoLabels(printer_.Received());
  }
  ASSERT_EQ(labels.size(), 2u) << printer_.Received().size() << " bytes";
  for (const testing::DymoLabel& label : labels) {
    EXPECT_EQ(label.length, 825);  // 2 3/4 inch at 300 dots an inch: the 30258's
    const auto [first, last] = label.InkColumns();
    EXPECT_GE(first, 0);
    EXPECT_LT(last, 672);  // the LabelWriter 450's head
  }
}

TEST_F(LPrintQueue, ALabelDrawnAsAPictureReachesTheLabelWriterAtItsSize) {
  testing::PrintThroughPort("png,sheet=dymo-30258:cups:" + queue_, "ONE LABEL\r\n",
                            {.stock = 4, .title = "one"});
  std::vector<testing::DymoLabel> labels;
  for (int i = 0; i < 600 && labels.empty(); ++i) {
    std::this_thread::sleep_for(50ms);
    labels = testing::DymoLabels(printer_.Received());
  }
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].length, 825);
  EXPECT_GE(labels[0].InkColumns().first, 0);
}

}  // namespace
}  // namespace quillmark
