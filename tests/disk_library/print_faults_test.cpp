#include "disk_library/print_faults.h"

#include <gtest/gtest.h>

#include "disk_library/library_service.h"
#include "library_test_support.h"

namespace quillmark {
namespace {

using testing::LibraryScratch;

// A fault is kept whether or not a disk has been read in this run: it concerns an earlier
// print, perhaps of another disk.
TEST(LibraryService, PrintFaultsAreRecordedWithTheirJobs) {
  SqliteApi sqlite;
  const std::string path = LibraryScratch() + "/library.sqlite";
  LibraryService library;
  library.Open(path);
  library.RecordPrintFault({"2026-12-21T04:00:00Z", "cups:labels", "labels-3", "aborted"});
  library.RecordPrintFault({"2026-12-21T04:01:00Z", "cups:", "desk-9", "cancelled"});
  ASSERT_EQ(library.Complaint(), "");

  DiskLibrary check(sqlite, path, DiskLibrary::Access::ReadExisting);
  Statement faults = check.database().Prepare(
      "SELECT noted_at || ' ' || port_target || ' ' || job || ' ' || ended FROM print_fault"
      " ORDER BY id");
  std::vector<std::string> seen;
  while (faults.Step()) seen.push_back(faults.Text(0));
  EXPECT_EQ(seen, (std::vector<std::string>{"2026-12-21T04:00:00Z cups:labels labels-3 aborted",
                                            "2026-12-21T04:01:00Z cups: desk-9 cancelled"}));
}

}  // namespace
}  // namespace quillmark
