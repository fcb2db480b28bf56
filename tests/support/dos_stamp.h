#pragma once
#include <cstdint>

#include "platform/disk/dos_date.h"

namespace quillmark::testing {

// The DOS date and time words of a moment, packed as a directory entry holds them.
constexpr std::uint16_t DosDate(int year, int month, int day) {
  return PackDosStamp(year, month, day, 0, 0, 0).date;
}
constexpr std::uint16_t DosTime(int hours, int minutes, int seconds) {
  return PackDosStamp(1980, 1, 1, hours, minutes, seconds).time;
}
constexpr DosStamp Stamp(int year, int month, int day, int hours = 0, int minutes = 0,
                         int seconds = 0) {
  return PackDosStamp(year, month, day, hours, minutes, seconds);
}

}  // namespace quillmark::testing
