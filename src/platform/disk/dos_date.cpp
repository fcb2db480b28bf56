#include "platform/disk/dos_date.h"

namespace quillmark {

DosStamp DosStampOf(std::time_t when) {
  std::tm t{};
  localtime_r(&when, &t);
  const int year = t.tm_year + 1900;
  if (year < 1980) return {(0 << 9) | (1 << 5) | 1, 0};
  if (year > 2107) return {(127 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29};
  const int seconds = t.tm_sec > 59 ? 59 : t.tm_sec;  // a leap second
  return {static_cast<std::uint16_t>(((year - 1980) << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday),
          static_cast<std::uint16_t>((t.tm_hour << 11) | (t.tm_min << 5) | (seconds / 2))};
}

}  // namespace quillmark
