#include "platform/printer/printer_file_target.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>

#include "platform/disk/host_tree.h"
#include "platform/machine/failure.h"

namespace quillmark {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A printer that is a FIFO: ready while something reads it, never waited for without end.
class FifoPrinter : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0); }
  HostFd Reader() const { return HostFd(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)); }

  const std::string fifo = testing::TestDirectory() + "/printer";
  FilePrinterTarget printer{fifo, {300ms}};
};

TEST_F(FifoPrinter, WithoutAReaderIsNotReadyAndFailsAtOnce) {
  EXPECT_EQ(printer.Status(), kPrinterUnusable);
  const Clock::time_point start = Clock::now();
  EXPECT_EQ(testing::FailureNumber([&] { printer.Write("label"); }), 25);
  EXPECT_LT(Clock::now() - start, 100ms);
}

TEST_F(FifoPrinter, ReadIsReadyAndGetsTheJobWhole) {
  const HostFd reader = Reader();
  EXPECT_EQ(printer.Status(), kPrinterReady);
  printer.Write("label");
  printer.EndJob();
  char bytes[16] = {};
  EXPECT_EQ(::read(reader.get(), bytes, sizeof bytes), 5);
  EXPECT_EQ(std::string(bytes), "label");
  // The status query kept the FIFO open for the job: the reader saw its end only once.
  EXPECT_EQ(::read(reader.get(), bytes, sizeof bytes), 0);
}

TEST_F(FifoPrinter, ThatTakesNothingIsAFaultAfterTheDeadline) {
  const HostFd reader = Reader();
  const Clock::time_point start = Clock::now();
  EXPECT_EQ(testing::FailureNumber([&] { printer.Write(std::string(1 << 20, 'x')); }), 25);
  EXPECT_GE(Clock::now() - start, 300ms);
  EXPECT_LT(Clock::now() - start, 3s);
}

// SIGPIPE does not end the program: the write fails.
TEST_F(FifoPrinter, WhoseReaderHasGoneIsAFault) {
  HostFd reader = Reader();
  EXPECT_EQ(printer.Status(), kPrinterReady);
  reader.Close();
  EXPECT_EQ(testing::FailureNumber([&] { printer.Write("label"); }), 25);
}

}  // namespace
}  // namespace quillmark
