#include "platform/printer/cups_queue_status.h"

#include <gtest/gtest.h>

#include "platform/printer/printer_target.h"

namespace quillmark {
namespace {

TEST(CupsBiosStatus, ReadsTheQueueAsADevicesLines) {
  struct Case {
    const char* name;
    std::optional<CupsQueueState> queue;
    std::uint8_t status;
  };
  const Case cases[] = {
      {"no such queue", std::nullopt, kPrinterNotBusy},
      {"idle", CupsQueueState{false, true, {"none"}}, kPrinterReady},
      {"processing, a warning", CupsQueueState{false, true, {"toner-low-warning"}}, kPrinterReady},
      {"stopped", CupsQueueState{true, true, {"paused"}}, kPrinterNotBusy},
      {"rejecting jobs", CupsQueueState{false, false, {"none"}}, kPrinterNotBusy},
      {"off line", CupsQueueState{false, true, {"offline-report"}}, kPrinterNotBusy},
      {"paused", CupsQueueState{false, true, {"paused"}}, kPrinterNotBusy},
      {"out of paper", CupsQueueState{false, true, {"media-empty-error"}},
       kPrinterReady | kPrinterOutOfPaper},
      {"paper jam", CupsQueueState{false, true, {"media-jam"}}, kPrinterReady | kPrinterIoError},
      {"another error", CupsQueueState{false, true, {"none", "cover-open-error"}},
       kPrinterReady | kPrinterIoError},
      {"off line beats out of paper",
       CupsQueueState{false, true, {"media-empty-error", "offline-report"}}, kPrinterNotBusy},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CupsBiosStatus(c.queue), c.status);
  }
}

}  // namespace
}  // namespace quillmark
