/*
 * Checks the decoding of 43-byte DOS search records and the searches that fill them. The decoding
 * tests build records byte by byte and compare the parsed entry, or the attribute letters, with
 * fixed text. The search tests run against a real host directory mounted as drive D, where
 * FindFirst starts a search and FindNext goes on from the same record. They also pin down the
 * return codes and that the program's own transfer area survives a search.
 */
#include "dos/search_record.h"

#include <gtest/gtest.h>

#include "platform/disk/host_tree.h"
#include "support/golden.h"

namespace quillmark {
namespace {

SearchRecord Record(int attribute, unsigned time, unsigned date, std::uint32_t size,
                    const std::string& name) {
  // The name field has 13 bytes, 30 to 42, so a name of up to 12 characters and its NUL keep the
  // record at 43; a longer one would lengthen it.
  SearchRecord record(43, ' ');
  record[21] = static_cast<char>(attribute);
  record[22] = static_cast<char>(time & 0xFF);
  record[23] = static_cast<char>(time >> 8);
  record[24] = static_cast<char>(date & 0xFF);
  record[25] = static_cast<char>(date >> 8);
  // Low byte first, like the two words before it: 1234 (0x04D2) is stored as D2 04 00 00.
  for (int i = 0; i < 4; ++i) record[26 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
  record.replace(30, name.size() + 1, name + '\0');
  return record;
}

constexpr unsigned Time(unsigned h, unsigned m, unsigned s) {
  // Seconds are kept in units of two, so 58 is stored as 29 and an odd second loses one.
  return h << 11 | m << 5 | s / 2;
}
constexpr unsigned Date(unsigned y, unsigned m, unsigned d) {
  return (y - 1980) << 9 | m << 5 | d;
}

TEST(ParseSearchRecord, DecodesTimesDatesSizesAndNames) {
  struct Case {
    const char* name;
    SearchRecord record;
    DirEntry entry;
  };
  // Expected names are padded to 12 columns, and months and hours are padded with a blank. In
  // 0xF821 the year bits are 124, giving 2104; a zero date word is not rejected but reads as month
  // 0, day 0 of 1980.
  const Case cases[] = {
      {"time word 0 is midnight",
       Record(0x20, 0, Date(1992, 1, 5), 1234, "README.TXT"),
       {"README.TXT  ", " 1-05-1992", "12:00:00am", 0x20, 1234}},
      {"23:59:58",
       Record(0, Time(23, 59, 58), Date(1993, 12, 31), 0, "A"),
       {"A           ", "12-31-1993", "11:59:58pm", 0, 0}},
      {"noon",
       Record(0, Time(12, 0, 0), Date(1980, 1, 1), 0, "NOON.X"),
       {"NOON.X      ", " 1-01-1980", "12:00:00pm", 0, 0}},
      {"afternoon",
       Record(0, Time(13, 5, 8), Date(2026, 12, 20), 7, "B"),
       {"B           ", "12-20-2026", " 1:05:08pm", 0, 7}},
      {"top bit of the date word: 1980 + 64 and more",
       Record(0, 0, 0xF821, 0, "C"),
       {"C           ", " 1-01-2104", "12:00:00am", 0, 0}},
      {"size with the top bit set reads signed",
       Record(0x21, 0, 0, 0x80000000u, "BIG.BIN"),
       {"BIG.BIN     ", " 0-00-1980", "12:00:00am", 0x21, -2147483647 - 1}},
      {"a full 8.3 name",
       Record(0x10, 0, 0, 0, "ABCDEFGH.IJK"),
       {"ABCDEFGH.IJK", " 0-00-1980", "12:00:00am", 0x10, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseSearchRecord(c.record), c.entry);
  }
}

TEST(AttributeLetters, OneLetterPerBitInFixedOrder) {
  struct Case {
    int attributes;
    const char* letters;
  };
  for (const Case& c :
       {Case{0, "______"}, Case{0x20, "_____A"}, Case{0x10, "____D_"}, Case{0x08, "___V__"},
        Case{0x27, "RHS__A"}, Case{0x3F, "RHSVDA"}, Case{0x12, "_H__D_"}}) {
    SCOPED_TRACE(c.attributes);
    EXPECT_EQ(AttributeLetters(c.attributes), c.letters);
  }
}

class SearchTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::RunIn(root_, "touch one.cfg two.cfg three.txt"); }
  // Declaration order matters: drives_ is built from root_, and dos_ from drives_.
  std::string root_ = testing::TestDirectory();
  Drives drives_{{"QM4_D=" + root_}};
  Dos dos_{drives_};
};

TEST_F(SearchTest, FindsMatchesInOrderAndRestoresTheTransferArea) {
  std::string programArea = "the program's own";
  dos_.SetTransferArea(&programArea);
  SearchRecord record;
  std::vector<std::string> names;
  // 63 is 0x3F, all six attribute bits. The lower-case host files must come back as upper-case DOS
  // names.
  for (int failed = FindFirst(dos_, "D:\\*.CFG", record, 63); failed == 0;
       failed = FindNext(dos_, "D:\\*.CFG", record, 63)) {
    EXPECT_EQ(record.size(), 43u);
    names.push_back(ParseSearchRecord(record).name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"ONE.CFG     ", "TWO.CFG     "}));
  EXPECT_EQ(dos_.TransferArea(), &programArea);
  EXPECT_EQ(programArea, "the program's own");
}

TEST_F(SearchTest, FailsWithoutAMatchOrAPath) {
  SearchRecord record;
  EXPECT_EQ(FindFirst(dos_, "D:\\*.DOC", record, 63), 1);
  EXPECT_EQ(FindFirst(dos_, "D:\\NONE\\*.*", record, 63), 1);
  EXPECT_EQ(FindFirst(dos_, "Q:\\*.*", record, 63), 1);
  // The record started empty, so a failed search still leaves it at full length.
  EXPECT_EQ(record.size(), 43u);
}

TEST_F(SearchTest, FindNextRefusesARecordOfAnotherLength) {
  std::string programArea = "untouched";
  dos_.SetTransferArea(&programArea);
  SearchRecord record;
  ASSERT_EQ(FindFirst(dos_, "D:\\*.*", record, 63), 0);
  SearchRecord shorter = record.substr(0, 42);
  // One byte short gives 2, distinct from the 1 for no match, and leaves the record unchanged.
  EXPECT_EQ(FindNext(dos_, "D:\\*.*", shorter, 63), 2);
  EXPECT_EQ(shorter, record.substr(0, 42));
  EXPECT_EQ(dos_.TransferArea(), &programArea);
  EXPECT_EQ(programArea, "untouched");
}

}  // namespace
}  // namespace quillmark
