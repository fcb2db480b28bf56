#pragma once
#include <cstdint>

#include "platform/disk/dos_date.h"

namespace quillmark::testing {

// The DOS date and time words of a moment, packed as a directory entry holds them.
constexpr std::uint16_t DosDate(unsigned year, unsigned month, unsigned day) {
  return static_cast<std::uint16_t>((year - 1980) << 9 | month << 5 | day);
}
constexpr std::uint16_t DosTime(unsigned hours, unsigned minutes, unsigned seconds) {
  return static_cast<std::uint16_t>(hours << 11 | minutes << 5 | seconds / 2);
}
constexpr DosStamp Stamp(unsigned year, unsigned month, unsigned day, unsigned hours = 0,
                         unsigned minutes = 0, unsigned seconds = 0) {
  return {DosDate(year, month, day), DosTime(hours, minutes, seconds)};
}

}  // namespace quillmark::testing
