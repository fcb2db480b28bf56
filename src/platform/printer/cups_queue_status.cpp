/*
 * Reads the text of a status query into a queue state, and boils that state down to one BIOS
 * status byte. QueueStateOfAnswer picks the attributes it knows out of the answer's lines.
 * CupsBiosStatus then splits the queue's reasons into keyword and severity, and the first test
 * that holds decides the byte, so the order of its tests is their precedence.
 */
#include "platform/printer/cups_queue_status.h"

#include <algorithm>
#include <string_view>

#include "platform/printer/printer_target.h"
#include "platform/printer/spool_tool.h"

namespace quillmark {
namespace {

// A reason keyword as a server sends it, with the severity it carries at its end.
struct Reason {
  std::string_view keyword;
  bool error = false;
};

Reason Parse(std::string_view reason) {
  // "media-empty-warning" becomes "media-empty" without error, and "media-jam-error" becomes
  // "media-jam" with it. A reason without a suffix stays whole and counts as no error.
  for (const std::string_view severity : {"-report", "-warning", "-error"}) {
    if (reason.ends_with(severity))
      return {reason.substr(0, reason.size() - severity.size()), severity == "-error"};
  }
  return {reason, false};
}

bool HasReason(const CupsQueueState& queue, bool (*matches)(const Reason&)) {
  return std::any_of(queue.reasons.begin(), queue.reasons.end(),
                     [matches](const std::string& reason) { return matches(Parse(reason)); });
}

bool OffLine(const Reason& reason) {
  return reason.keyword == "offline" || reason.keyword == "paused";
}

bool OutOfPaper(const Reason& reason) {
  return reason.keyword == "media-empty";
}

bool AtFault(const Reason& reason) {
  return reason.keyword == "media-jam" || reason.error;
}

}  // namespace

std::uint8_t CupsBiosStatus(const std::optional<CupsQueueState>& queue) {
  // The test for nothing must come first, since the others look into the queue.
  if (!queue || queue->stopped || !queue->accepting || HasReason(*queue, OffLine))
    return kPrinterNotBusy;
  // Asked before AtFault, because "media-empty-error" matches both and is to report paper out.
  if (HasReason(*queue, OutOfPaper)) return kPrinterReady | kPrinterOutOfPaper;
  if (HasReason(*queue, AtFault)) return kPrinterReady | kPrinterIoError;
  return kPrinterReady;
}

std::optional<CupsQueueState> QueueStateOfAnswer(std::string_view answer) {
  std::optional<std::string> state, accepting;
  CupsQueueState queue;
  for (const std::vector<std::string>& line : AnswerLines(answer)) {
    const std::string& name = line.front();
    if (name == "printer-state" && line.size() == 2) state = line[1];
    if (name == "printer-is-accepting-jobs" && line.size() == 2) accepting = line[1];
    if (name == "printer-state-reasons") queue.reasons.assign(line.begin() + 1, line.end());
  }
  // Missing reasons are no failure: the empty list matches none of the conditions.
  if (!state || !accepting) return std::nullopt;
  queue.stopped = *state == "stopped";
  queue.accepting = *accepting == "true";
  return queue;
}

}  // namespace quillmark
