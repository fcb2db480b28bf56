#include "platform/disk/dos_date.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace quillmark {
namespace {

std::time_t Utc(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return timegm(&t);
}

// The words as a directory entry holds them, written out: the one place the packing is not
// worked out again the way the code works it out.
TEST(PackDosStamp, PacksTheWordsOfADirectoryEntry) {
  EXPECT_EQ(PackDosStamp(1992, 1, 5, 13, 5, 9), (DosStamp{0x1825, 0x68A4}));
  EXPECT_EQ(PackDosStamp(1980, 1, 1, 0, 0, 0), (DosStamp{0x0021, 0x0000}));
  EXPECT_EQ(PackDosStamp(2107, 12, 31, 23, 59, 58), (DosStamp{0xFF9F, 0xBF7D}));
}

TEST(DosStampOf, PacksLocalTimeClampedToDosYears) {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  struct Case {
    const char* name;
    std::time_t when;
    DosStamp stamp;
  };
  const Case cases[] = {
      {"seconds halved",
       Utc(1992, 1, 5, 13, 5, 9),
       {(12 << 9) | (1 << 5) | 5, (13 << 11) | (5 << 5) | 4}},
      {"first DOS day", Utc(1980, 1, 1, 0, 0, 0), {(1 << 5) | 1, 0}},
      {"before 1980", Utc(1970, 6, 1, 12, 0, 0), {(1 << 5) | 1, 0}},
      {"last DOS year",
       Utc(2107, 12, 31, 23, 59, 59),
       {(127 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29}},
      {"after 2107",
       Utc(2200, 1, 1, 0, 0, 0),
       {(127 << 9) | (12 << 5) | 31, (23 << 11) | (59 << 5) | 29}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DosStampOf(c.when), c.stamp);
  }
}

TEST(DosStampOf, UsesTheLocalZone) {
  ::setenv("TZ", "EST5", 1);
  ::tzset();
  const DosStamp stamp = DosStampOf(Utc(2000, 3, 1, 2, 0, 0));  // 21:00 on the day before
  EXPECT_EQ(stamp.date, (20 << 9) | (2 << 5) | 29);
  EXPECT_EQ(stamp.time, 21 << 11);
  ::setenv("TZ", "UTC", 1);
  ::tzset();
}

}  // namespace
}  // namespace quillmark
