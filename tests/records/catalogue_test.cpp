#include "records/catalogue.h"

#include <gtest/gtest.h>

#include "support/dos_stamp.h"

namespace quillmark {
namespace {

using testing::DosDate;
using testing::DosTime;

// Every field of an entry kept as it is listed; the words keep every bit, so that the texts of
// an odd date or a size of 2 GB and more are the catalogue's to make.
TEST(ListedRow, KeepsTheEntryAsListedWithItsNamePadded) {
  struct Case {
    const char* name;
    VolumeEntry entry;
    FileEntry row;
  };
  const Case cases[] = {
      {"a file",
       {"README.TXT", 0x20, DosTime(13, 5, 8), DosDate(1992, 1, 5), 1234},
       {"README.TXT  ", DosDate(1992, 1, 5), DosTime(13, 5, 8), 1234, {0x20}, "", ""}},
      {"every bit of the date word",
       {"C", 0, 0, 0xF821, 0},
       {"C           ", 0xF821, 0, 0, {0}, "", ""}},
      {"size with the top bit set reads unsigned",
       {"BIG.BIN", 0x21, 0, 0, 0x80000000u},
       {"BIG.BIN     ", 0, 0, 0x80000000u, {0x21}, "", ""}},
      {"the largest size",
       {"HUGE.BIN", 0x20, 0, 0, 0xFFFFFFFFu},
       {"HUGE.BIN    ", 0, 0, 0xFFFFFFFFu, {0x20}, "", ""}},
      {"a full 8.3 name",
       {"ABCDEFGH.IJK", 0x10, 0, 0, 0},
       {"ABCDEFGH.IJK", 0, 0, 0, {0x10}, "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ListedRow(c.entry), c.row);
  }
}

TEST(DirectoryText, BackslashesBetweenTheNames) {
  EXPECT_EQ(DirectoryText({}), "");
  EXPECT_EQ(DirectoryText({"GAMES"}), "GAMES");
  EXPECT_EQ(DirectoryText({"GAMES", "SAVES"}), "GAMES\\SAVES");
}

}  // namespace
}  // namespace quillmark
