#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark {

// What a print server says of one queue, as far as it decides whether the queue can print.
struct CupsQueueState {
  bool stopped = false;    // printer-state is stopped (cupsdisable, or a printer at fault)
  bool accepting = false;  // printer-is-accepting-jobs (false after cupsreject)
  std::vector<std::string> reasons;  // printer-state-reasons, "none" or keywords with suffixes
};

// The BIOS status byte a queue answers, read as a device's lines are: a queue that is not
// there (nothing), stopped, not accepting jobs, off line or paused is not selected; one out of
// paper reports paper out; a jam or any other error reason is an I/O error; otherwise ready.
std::uint8_t CupsBiosStatus(const std::optional<CupsQueueState>& queue);

// The state that quillmark-spool's status answer tells (see spool_tool.h); nothing when the
// answer lacks the queue's state or whether it accepts jobs.
std::optional<CupsQueueState> QueueStateOfAnswer(std::string_view answer);

}  // namespace quillmark
