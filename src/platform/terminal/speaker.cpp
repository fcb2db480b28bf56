#include "platform/terminal/speaker.h"

#include <cmath>

#include "platform/machine/ticks.h"

namespace quillmark {
namespace {

// A tone that starts this soon after the last one ended belongs to the same run.
constexpr double kRunGapSeconds = 0.1;

}  // namespace

std::string Speaker::Tone(int frequency, int ticks, double now) {
  const double seconds = ticks / kTicksPerSecond;
  const bool sameRun = runEnds_ >= 0 && now - runEnds_ < kRunGapSeconds;
  runEnds_ = now + seconds;
  if (linuxConsole_) {
    const long milliseconds = std::lround(seconds * 1000);
    return "\x1b[10;" + std::to_string(frequency) + "]"       // bell pitch in Hz
           + "\x1b[11;" + std::to_string(milliseconds) + "]"  // bell length in ms
           + "\a";
  }
  return sameRun ? "" : "\a";
}

std::string Speaker::Restore() const {
  return linuxConsole_ ? "\x1b[10]"  // the console's own bell pitch
                         "\x1b[11]"  // and length
                       : "";
}

}  // namespace quillmark
