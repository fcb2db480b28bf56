#include "platform/terminal/speaker.h"

#include <algorithm>

#include "platform/machine/ticks.h"

namespace quillmark {

std::string Speaker::Tone(int frequency, int ticks, double now) {
  if (now >= runEnds_) {
    run_.clear();
    runEnds_ = now;
  }
  const Pitch pitch{frequency, ticks};
  if (std::find(run_.begin(), run_.end(), pitch) != run_.end()) return Due(now);
  run_.push_back(pitch);
  const double start = runEnds_;
  const double seconds = ticks / kTicksPerSecond;
  runEnds_ += seconds;
  if (linuxConsole_) {
    // Rounded by adding a half, a tone's length never being below zero: lround would load libm
    // for this one call.
    // NOLINTNEXTLINE(bugprone-incorrect-roundings)
    const auto milliseconds = static_cast<long>(seconds * 1000 + 0.5);
    const std::string pitchHz = "\x1b[10;" + std::to_string(frequency) + "]";      // bell pitch
    const std::string lengthMs = "\x1b[11;" + std::to_string(milliseconds) + "]";  // bell length
    waiting_.push_back({start, pitchHz + lengthMs + "\a"});
  } else if (run_.size() == 1) {
    waiting_.push_back({start, "\a"});
  }
  return Due(now);
}

std::string Speaker::Due(double now) {
  std::string bytes;
  while (!waiting_.empty() && waiting_.front().start <= now) {
    bytes += waiting_.front().bytes;
    waiting_.pop_front();
  }
  return bytes;
}

std::optional<double> Speaker::Deadline() const {
  if (waiting_.empty()) return std::nullopt;
  return waiting_.front().start;
}

std::string Speaker::Restore() const {
  return linuxConsole_ ? "\x1b[10]"  // the console's own bell pitch
                         "\x1b[11]"  // and length
                       : "";
}

}  // namespace quillmark
