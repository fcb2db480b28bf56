#pragma once
#include <cstdint>
#include <ctime>

namespace quillmark {

// A moment as the packed date and time words of a DOS directory entry.
struct DosStamp {
  std::uint16_t date = 0;  // bits 0-4 day, 5-8 month, 9-15 year - 1980
  std::uint16_t time = 0;  // bits 0-4 seconds / 2, 5-10 minutes, 11-15 hours
  friend bool operator==(const DosStamp&, const DosStamp&) = default;
};

// The date and time words of a moment within DOS's years (1980-2107) as a directory entry
// packs them: the seconds halved, as DOS stores them.
constexpr DosStamp PackDosStamp(int year, int month, int day, int hours, int minutes, int seconds) {
  return {static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day),
          static_cast<std::uint16_t>((hours << 11) | (minutes << 5) | (seconds / 2))};
}

// The DOS stamp of a host time in local time. Moments before 1980 read as its first second,
// moments after 2107 as its last; seconds are halved, as DOS stores them.
DosStamp DosStampOf(std::time_t when);

}  // namespace quillmark
