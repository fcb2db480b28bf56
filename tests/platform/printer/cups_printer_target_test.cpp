#include "platform/printer/cups_printer_target.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

#include "platform/machine/control_flow.h"
#include "platform/machine/host_fd.h"
#include "platform/printer/cups_server.h"
#include "platform/printer/printer_ports.h"
#include "platform/printer/spool_tool.h"
#include "support/golden.h"

namespace quillmark {
namespace {

using namespace std::chrono_literals;
using testing::CupsServer;
using testing::FailureNumber;

constexpr char kSpoolTool[] = QM_BINARY_DIR "/libexec/quillmark/quillmark-spool";
const std::string kSpoolSetting = std::string("QM4_SPOOL=") + kSpoolTool;

class CupsQueue : public testing::CupsServerTest {
 protected:
  // A job through a port set to `target`, as Print Label sends one.
  static void Print(const std::string& target, const std::string& bytes,
                    const std::string& title = "") {
    testing::PrintThroughPort(target, bytes, {.stock = 1, .title = title});
  }
};

// Every byte value, control codes and the CP437 half above 127 among them.
const std::string kEveryByte = [] {
  std::string bytes = "\x1b@\x1bx\x01";
  for (int i = 0; i < 4; ++i)
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}();

TEST_F(CupsQueue, RawJob_ArrivesByteForByteAsOneJobNamedAfterTheDisk) {
  server_->AddQueue("raw");
  Print("cups:raw", kEveryByte,
        "WORK\x81"
        "DISK");
  EXPECT_EQ(server_->PrintedBy("raw", kEveryByte.size()), kEveryByte);
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "raw", 0, CUPS_WHICHJOBS_ALL);
  ASSERT_EQ(count, 1);
  EXPECT_STREQ(jobs[0].title,
               "WORK\xc3\xbc"
               "DISK");  // the CP437 ü as UTF-8
  EXPECT_STREQ(jobs[0].format, CUPS_FORMAT_RAW);
  cupsFreeJobs(count, jobs);
}

TEST_F(CupsQueue, DefaultDestination_IsTheQueueOfCupsColon) {
  server_->AddQueue("usual");
  server_->Run("lpadmin -d usual");
  PrinterPorts ports({"QM4_LPT1=cups:", kSpoolSetting});
  EXPECT_EQ(ports.BiosStatus(0), kPrinterReady);
  Print("cups:", "to the default\r\n");
  EXPECT_EQ(server_->PrintedBy("usual", 16), "to the default\r\n");
}

TEST_F(CupsQueue, Status_IsTheQueuesState) {
  for (const char* name : {"ready", "disabled", "rejecting"}) server_->AddQueue(name);
  server_->Run("cupsdisable disabled && cupsreject rejecting");
  struct Case {
    const char* queue;
    std::uint8_t status;
  };
  const Case cases[] = {
      {"ready", kPrinterReady},
      {"disabled", kPrinterNotBusy},
      {"rejecting", kPrinterNotBusy},
      {"missing", kPrinterNotBusy},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.queue);
    CupsPrinterTarget queue(c.queue, {}, kSpoolTool);
    EXPECT_EQ(queue.Status(), c.status);
  }
}

TEST_F(CupsQueue, RefusedJob_IsAPrinterFault) {
  server_->AddQueue("closed");
  server_->Run("cupsreject closed");
  for (const char* target : {"cups:closed", "cups:missing"}) {
    SCOPED_TRACE(target);
    EXPECT_EQ(FailureNumber([&] { Print(target, "refused\r\n"); }), 25);
  }
}

TEST_F(CupsQueue, DisabledQueue_HoldsTheJobUntilEnabled) {
  server_->AddQueue("held");
  server_->Run("cupsdisable held");
  Print("cups:held", "held back\r\n");
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(server_->OutputOf("held"), "");
  server_->Run("cupsenable held");
  EXPECT_EQ(server_->PrintedBy("held", 11), "held back\r\n");
}

// The value of the job attribute `name` of job `id`, as text; empty when it has none.
std::string JobAttribute(int id, const char* name) {
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  const std::string uri = "ipp://localhost/jobs/" + std::to_string(id);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
  const std::unique_ptr<ipp_t, decltype(&ippDelete)> answer(
      cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/"), &ippDelete);
  ipp_attribute_t* attribute =
      answer ? ippFindAttribute(answer.get(), name, IPP_TAG_ZERO) : nullptr;
  char text[256] = "";
  if (attribute) ippAttributeString(attribute, text, sizeof text);
  return text;
}

TEST_F(CupsQueue, SheetJob_ArrivesAsAPdfPrintedAtTrueSize) {
  server_->AddQueue("laser");
  Print("pdf,sheet=avery-5196:cups:laser", "LABEL ONE\r\n\x0cLABEL TWO\r\n", "SHEETS");
  EXPECT_TRUE(server_->PrintedBy("laser", 1000).starts_with("%PDF-"));
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "laser", 0, CUPS_WHICHJOBS_ALL);
  ASSERT_EQ(count, 1);
  EXPECT_STREQ(jobs[0].format, "application/pdf");
  EXPECT_STREQ(jobs[0].title, "SHEETS");
  EXPECT_EQ(JobAttribute(jobs[0].id, "print-scaling"), "none");
  cupsFreeJobs(count, jobs);
}

// The queue's own paper must never decide where the labels land: each drawn document asks for
// the paper it was drawn on.
TEST_F(CupsQueue, DrawnJob_AsksForThePaperItWasDrawnOn) {
  struct Case {
    const char* queue;
    const char* setting;
    const char* media;
  };
  const Case cases[] = {
      {"letterjob", "pdf,sheet=avery-5196:cups:letterjob", "na_letter_8.5x11in"},
      {"a4job", "pdf,sheet=avery-l7162:cups:a4job", "iso_a4_210x297mm"},
      {"plaina4", "pdf,a4:cups:plaina4", "iso_a4_210x297mm"},
      {"plainletter", "png:cups:plainletter", "na_letter_8.5x11in"},
      {"roll", "pdf,sheet=dymo-30258:cups:roll", "oe_dymo-30258_2.125x2.75in"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    server_->AddQueue(c.queue);
    Print(c.setting, "LABEL ONE\r\n\x0cLABEL TWO\r\n", "PAPER");
    EXPECT_GT(server_->PrintedBy(c.queue, 100).size(), 100u);
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, c.queue, 0, CUPS_WHICHJOBS_ALL);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(JobAttribute(jobs[0].id, "media"), c.media);
    cupsFreeJobs(count, jobs);
  }
}

// The faults of `printer`'s jobs, once it reports any (waited for briefly).
std::vector<SpooledJobFault> FaultsOf(PrinterTarget& printer) {
  for (int i = 0; i < 100; ++i) {
    std::vector<SpooledJobFault> faults = printer.TakeJobFaults();
    if (!faults.empty()) return faults;
    std::this_thread::sleep_for(50ms);
  }
  return {};
}

TEST_F(CupsQueue, JobEndedWithoutPrinting_IsReportedOnceWithItsId) {
  server_->AddQueue("broken", "failing");
  server_->AddQueue("stalled");
  server_->Run("cupsdisable stalled");
  CupsPrinterTarget broken("broken", {}, kSpoolTool);
  broken.Write("never printed\r\n");
  broken.EndJob();
  const std::vector<SpooledJobFault> aborted = FaultsOf(broken);
  ASSERT_EQ(aborted.size(), 1u);
  EXPECT_TRUE(aborted[0].job.starts_with("broken-")) << aborted[0].job;
  EXPECT_EQ(aborted[0].end, "aborted");
  EXPECT_TRUE(broken.TakeJobFaults().empty());

  CupsPrinterTarget stalled("stalled", {}, kSpoolTool);
  stalled.Write("cancelled\r\n");
  stalled.EndJob();
  server_->Run("cancel -a stalled");
  const std::vector<SpooledJobFault> cancelled = FaultsOf(stalled);
  ASSERT_EQ(cancelled.size(), 1u);
  EXPECT_EQ(cancelled[0].end, "cancelled");
}

// A job whose queue is deleted before it prints is gone from the server: its fate is told as
// unknown, once, rather than never.
TEST_F(CupsQueue, JobGoneWithItsQueue_IsReportedOnceAsOfUnknownFate) {
  server_->AddQueue("vanishing");
  server_->Run("cupsdisable vanishing");
  CupsPrinterTarget vanishing("vanishing", {}, kSpoolTool);
  vanishing.Write("never printed\r\n");
  vanishing.EndJob();
  server_->Run("lpadmin -x vanishing");
  const std::vector<SpooledJobFault> lost = FaultsOf(vanishing);
  ASSERT_EQ(lost.size(), 1u);
  EXPECT_TRUE(lost[0].job.starts_with("vanishing-")) << lost[0].job;
  EXPECT_EQ(lost[0].end, "unknown");
  EXPECT_TRUE(vanishing.TakeJobFaults().empty());
}

// A queue that refuses the job, one that is not there and a server that does not answer are
// each a printer fault that says why, in the server's words.
TEST_F(CupsQueue, RefusedJob_SaysWhy) {
  server_->AddQueue("shut");
  server_->Run("cupsreject shut");
  const struct Case {
    const char* target;
    std::string server;
    const char* why;
  } cases[] = {
      {"cups:shut", server_->Socket(), "is not accepting jobs"},
      {"cups:missing", server_->Socket(), "does not exist"},
      {"cups:labels", server_->Folder() + "/nobody.sock", "no print server answers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    CupsServer::Point(c.server);
    try {
      Print(c.target, "refused\r\n");
      ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.number(), 25);
      EXPECT_NE(std::string(failure.what()).find(c.why), std::string::npos) << failure.what();
    }
  }
}

TEST_F(CupsQueue, PrintedJob_IsNoFault) {
  server_->AddQueue("fine");
  CupsPrinterTarget fine("fine", {}, kSpoolTool);
  fine.Write("printed\r\n");
  fine.EndJob();
  server_->PrintedBy("fine", 9);
  std::this_thread::sleep_for(200ms);
  EXPECT_TRUE(fine.TakeJobFaults().empty());
}

// Without its tool a queue is not ready, whichever way the port names it, and a job is a
// printer fault that names the tool.
TEST(CupsSpoolTool, AMissingToolIsNotReadyAndAFaultNamingIt) {
  const std::string missing = testing::ScratchDirectory("cups_no_tool") + "/quillmark-spool";
  for (const char* setting : {"cups:labels", "cups:", "pdf,sheet=avery-5196:cups:laser"}) {
    SCOPED_TRACE(setting);
    PrinterPorts ports({std::string("QM4_LPT1=") + setting, "QM4_SPOOL=" + missing});
    EXPECT_EQ(ports.BiosStatus(0), kPrinterNotBusy);
  }
  CupsPrinterTarget queue("labels", {}, missing);
  try {
    queue.Write("x");
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.number(), 25);
    EXPECT_EQ(failure.path(), missing);
  }
  EXPECT_TRUE(queue.TakeJobFaults().empty());
}

// A socket that takes connections and never answers: a server that hangs.
HostFd SilentServer(const std::string& path) {
  HostFd listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  EXPECT_EQ(::bind(listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(::listen(listener.get(), 8), 0);
  return listener;
}

// A folder removed with everything in it at the end of the test.
struct OwnFolder {
  std::string path = testing::ShortScratchFolder();
  ~OwnFolder() { std::filesystem::remove_all(path); }
};

TEST(CupsServerGone, IsNotReadyWithinTheTimeout) {
  const OwnFolder folder;
  const std::string silent = folder.path + "/silent.sock";
  const HostFd listener = SilentServer(silent);
  for (const std::string& server : {folder.path + "/nobody.sock", silent}) {
    SCOPED_TRACE(server);
    CupsServer::Point(server);
    CupsPrinterTarget queue("labels", {}, kSpoolTool);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(queue.Status(), kPrinterNotBusy);
    EXPECT_EQ(FailureNumber([&] { queue.Write("x"); }), 25);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2 * kCupsQueryTimeout + 1s);
  }
}

// A signal while a server keeps the program waiting ends the wait, whatever the wait: before
// the server's time is up (libcups waits a second at the start of a request before it asks
// us whether to go on).
TEST(CupsServerGone, ASignalEndsTheWait) {
  const OwnFolder folder;
  const std::string silent = folder.path + "/silent.sock";
  const HostFd listener = SilentServer(silent);
  CupsServer::Point(silent);
  const struct Case {
    const char* name;
    std::function<void(CupsPrinterTarget&)> step;
  } cases[] = {
      {"status", [](CupsPrinterTarget& queue) { queue.Status(); }},
      {"write", [](CupsPrinterTarget& queue) { queue.Write("x"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto start = std::chrono::steady_clock::now();
    CupsPrinterTarget queue("labels", {}, kSpoolTool,
                            {kPrinterDeadline, [start] {
                               if (std::chrono::steady_clock::now() - start > 200ms)
                                 throw ProgramInterrupted{SIGTERM};
                             }});
    EXPECT_THROW(c.step(queue), ProgramInterrupted);
    EXPECT_LT(std::chrono::steady_clock::now() - start, kCupsQueryTimeout);
  }
}

}  // namespace
}  // namespace quillmark
