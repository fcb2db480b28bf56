#pragma once

namespace quillmark {

// The PC clock advances 18.2 times a second; the timer reads whole ticks.
constexpr double kTicksPerSecond = 18.2065;

inline double QuantiseToTicks(double seconds) {
  return static_cast<double>(static_cast<long long>(seconds * kTicksPerSecond)) / kTicksPerSecond;
}

}  // namespace quillmark
