// Labels printed on a thermal label printer through the drivers Linux users print with: a CUPS
// queue of Debian's DYMO driver, whose own filters turn our document into the LabelWriter's
// raster on a file: device, checked dot for dot.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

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

}  // namespace
}  // namespace quillmark
