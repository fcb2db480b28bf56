/*
 * Checks the 43-byte record that a DOS directory search fills, both its decoding and the searches
 * that pass it along. ParseSearchRecord is tested on records built by hand, FindFirst and FindNext
 * on a host directory mapped as drive D. One record has to go from FindFirst into each FindNext,
 * and the program's own transfer area must come out of a search unchanged.
 */
#include "device_queries/search_record.h"

#include <gtest/gtest.h>

#include "platform/disk/host_tree.h"
#include "support/dos_stamp.h"
#include "support/golden.h"

namespace quillmark {
namespace {

using testing::DosDate;
using testing::DosTime;
using testing::Stamp;

// Builds a record with the attribute at offset 21, the time at 22, the date at 24, the size at 26
// and the name at 30. Numbers are stored low byte first: 5 January 1992 is the word 0x1825, kept
// as 25 18.
SearchRecord Record(int attribute, unsigned time, unsigned date, std::uint32_t size,
                    const std::string& name) {
  SearchRecord record(43, ' ');
  record[21] = static_cast<char>(attribute);
  record[22] = static_cast<char>(time & 0xFF);
  record[23] = static_cast<char>(time >> 8);
  record[24] = static_cast<char>(date & 0xFF);
  record[25] = static_cast<char>(date >> 8);
  for (int i = 0; i < 4; ++i) record[26 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
  // Replaces as many bytes as it writes, so the length stays 43. A full 8.3 name takes 12 bytes
  // and its zero one, which ends exactly at 43; a longer name would lengthen the record.
  record.replace(30, name.size() + 1, name + '\0');
  return record;
}

// Every field of the record decoded as it is stored; the words keep every bit, so that the
// texts of an odd date or a size of 2 GB and more are the catalogue's to make.
TEST(ParseSearchRecord, DecodesTimesDatesSizesAndNames) {
  struct Case {
    const char* name;
    SearchRecord record;
    DirEntry entry;
  };
  // The blanks after the zero byte must not reach the name, which is padded to 12 characters
  // afresh. Date word 0xF821 stands for 1 January 2104 and has its top bit set, so a signed
  // reading would spoil it.
  const Case cases[] = {
      {"a file",
       Record(0x20, DosTime(13, 5, 8), DosDate(1992, 1, 5), 1234, "README.TXT"),
       {"README.TXT  ", Stamp(1992, 1, 5, 13, 5, 8), {0x20}, 1234}},
      {"time word 0 is midnight",
       Record(0, 0, DosDate(1993, 12, 31), 0, "A"),
       {"A           ", Stamp(1993, 12, 31), {0}, 0}},
      {"every bit of the date word",
       Record(0, 0, 0xF821, 0, "C"),
       {"C           ", {0xF821, 0}, {0}, 0}},
      {"size with the top bit set reads unsigned",
       Record(0x21, 0, 0, 0x80000000u, "BIG.BIN"),
       {"BIG.BIN     ", {0, 0}, {0x21}, 0x80000000u}},
      {"the largest size",
       Record(0x20, 0, 0, 0xFFFFFFFFu, "HUGE.BIN"),
       {"HUGE.BIN    ", {0, 0}, {0x20}, 0xFFFFFFFFu}},
      {"a full 8.3 name",
       Record(0x10, 0, 0, 0, "ABCDEFGH.IJK"),
       {"ABCDEFGH.IJK", {0, 0}, {0x10}, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseSearchRecord(c.record), c.entry);
  }
}

// The order of the members matters: drives_ is built from root_, and dos_ from drives_.
class SearchTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::RunIn(root_, "touch one.cfg two.cfg three.txt"); }
  std::string root_ = testing::TestDirectory();
  Drives drives_{{"QM4_D=" + root_}};
  Dos dos_{drives_};
};

TEST_F(SearchTest, FindsMatchesInOrderAndRestoresTheTransferArea) {
  std::string programArea = "the program's own";
  // With an area of its own in place, the test can tell whether a search puts the pointer back and
  // leaves the text alone.
  dos_.SetTransferArea(&programArea);
  SearchRecord record;
  std::vector<std::string> names;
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
  // A readable directory without a match gives 1, which callers can tell from the unreadable cases
  // below.
  EXPECT_EQ(FindFirst(dos_, "D:\\*.DOC", record, 63), 1);
  // A directory or drive that is not there cannot be read: DOS's error is no "no more files".
  EXPECT_EQ(FindFirst(dos_, "D:\\NONE\\*.*", record, 63), kSearchUnreadable);
  EXPECT_EQ(FindFirst(dos_, "Q:\\*.*", record, 63), kSearchUnreadable);
  // Even after failed searches the record has the full length that FindNext insists on.
  EXPECT_EQ(record.size(), 43u);
}

TEST_F(SearchTest, FindNextRefusesARecordOfAnotherLength) {
  std::string programArea = "untouched";
  dos_.SetTransferArea(&programArea);
  SearchRecord record;
  ASSERT_EQ(FindFirst(dos_, "D:\\*.*", record, 63), 0);
  // One byte short is enough for a refusal, and the refused record must come back as it was.
  SearchRecord shorter = record.substr(0, 42);
  EXPECT_EQ(FindNext(dos_, "D:\\*.*", shorter, 63), 2);
  EXPECT_EQ(shorter, record.substr(0, 42));
  EXPECT_EQ(dos_.TransferArea(), &programArea);
  EXPECT_EQ(programArea, "untouched");
}

}  // namespace
}  // namespace quillmark
