#pragma once
#include <cmath>

namespace quillmark {

// The PC clock advances 18.2 times a second; the timer reads whole ticks.
constexpr double kTicksPerSecond = 18.2065;

inline double QuantiseToTicks(double seconds) {
  return static_cast<double>(static_cast<long long>(seconds * kTicksPerSecond)) / kTicksPerSecond;
}

// The first tick at or after `seconds`: when a timer that reads whole ticks first reads at
// least `seconds`.
inline double TickAtOrAfter(double seconds) {
  return std::ceil(seconds * kTicksPerSecond) / kTicksPerSecond;
}

}  // namespace quillmark
