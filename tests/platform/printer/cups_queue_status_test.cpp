/*
 * Checks two table-driven steps that turn a print queue's condition into a printer status byte.
 * QueueStateOfAnswer parses the spool tool's text into a CupsQueueState or nothing, and
 * CupsBiosStatus maps that optional state to status bits. The tests exercise each step on its own
 * with literal input, so no CUPS server is needed.
 */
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
  // The rows pin which condition wins. media-empty-error alone gives ready plus out of paper, but
  // with offline-report beside it the result is kPrinterNotBusy alone. A reason counts wherever it
  // stands in the list: cover-open-error after "none" still sets the I/O error bit.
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

// The status answer of quillmark-spool, as it writes it, read back into the queue's state.
TEST(QueueStateOfAnswer, ReadsTheToolsStatusLines) {
  struct Case {
    const char* name;
    const char* answer;
    std::optional<CupsQueueState> queue;
  };
  // State and acceptance are both required, so an answer lacking either gives no queue, while
  // missing reasons give an empty list.
  const Case cases[] = {
      {"idle", "printer-state idle\nprinter-is-accepting-jobs true\nprinter-state-reasons none\n",
       CupsQueueState{false, true, {"none"}}},
      {"stopped, rejecting, two reasons",
       "printer-state stopped\nprinter-is-accepting-jobs false\n"
       "printer-state-reasons paused media-empty-warning\n",
       CupsQueueState{true, false, {"paused", "media-empty-warning"}}},
      {"processing, no reasons told, no last line end",
       "printer-state processing\nprinter-is-accepting-jobs true", CupsQueueState{false, true, {}}},
      {"no answer", "", std::nullopt},
      {"no state", "printer-is-accepting-jobs true\nprinter-state-reasons none\n", std::nullopt},
      {"not whether it accepts", "printer-state idle\nprinter-state-reasons none\n", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<CupsQueueState> queue = QueueStateOfAnswer(c.answer);
    // The assertion ends the test on a mismatch, so below it both optionals are filled or both
    // empty, and neither is dereferenced empty.
    ASSERT_EQ(queue.has_value(), c.queue.has_value());
    if (!queue) continue;
    EXPECT_EQ(queue->stopped, c.queue->stopped);
    EXPECT_EQ(queue->accepting, c.queue->accepting);
    EXPECT_EQ(queue->reasons, c.queue->reasons);
  }
}

}  // namespace
}  // namespace quillmark
