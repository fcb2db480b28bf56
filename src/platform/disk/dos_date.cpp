/*
 * Turns a host time into DOS words in local time, clamping the year first because the date word
 * keeps year - 1980 in seven bits (0-127).
 */
#include "platform/disk/dos_date.h"

namespace quillmark {

DosStamp DosStampOf(std::time_t when) {
  std::tm t{};
  localtime_r(&when, &t);
  const int year = t.tm_year + 1900;
  if (year < 1980) return PackDosStamp(1980, 1, 1, 0, 0, 0);
  if (year > 2107) return PackDosStamp(2107, 12, 31, 23, 59, 59);
  const int seconds = t.tm_sec > 59 ? 59 : t.tm_sec;  // a leap second
  return PackDosStamp(year, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, seconds);
}

}  // namespace quillmark
