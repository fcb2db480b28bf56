/*
 * Runs IsoReadDate and ChangedChecksums over tables of cases, with SCOPED_TRACE naming the row
 * that failed. A missing date must give an empty string.
 */
#include <gtest/gtest.h>

#include "disk_library/library_queries.h"
#include "disk_library/library_report.h"

namespace quillmark {
namespace {

TEST(IsoReadDate, WritesTheReadsDateAsIso8601) {
  struct Case {
    std::optional<CalendarDate> date;
    const char* iso;
  };
  for (const Case& c : {Case{CalendarDate{2026, 12, 21}, "2026-12-21"},
                        Case{CalendarDate{1993, 1, 2}, "1993-01-02"}, Case{std::nullopt, ""}}) {
    SCOPED_TRACE(c.iso);
    EXPECT_EQ(IsoReadDate(c.date), c.iso);
  }
}

TEST(ChangedChecksums, NamesEachAlgorithmThatDiffersOrIsGone) {
  using Rows = std::vector<std::pair<std::string, std::string>>;
  const Rows recorded = {{"md5", "a"}, {"sha1", "b"}, {"sha256", "c"}};
  struct Case {
    const char* name;
    Rows now;
    std::vector<std::string> changed;
  };
  // Rows are matched by algorithm name, not by position, and the names come back in the order of
  // recorded. Swapping the md5 and sha1 digests leaves the same set of digests, yet both names are
  // reported; with no rows now, every recorded algorithm counts as changed.
  const Case cases[] = {
      {"same", recorded, {}},
      {"same, in another order", {{"sha256", "c"}, {"md5", "a"}, {"sha1", "b"}}, {}},
      {"one differs", {{"md5", "a"}, {"sha1", "x"}, {"sha256", "c"}}, {"sha1"}},
      {"all differ", {{"md5", "x"}, {"sha1", "y"}, {"sha256", "z"}}, {"md5", "sha1", "sha256"}},
      {"none now (no longer a file)", {}, {"md5", "sha1", "sha256"}},
      {"digest under another algorithm",
       {{"sha1", "a"}, {"md5", "b"}, {"sha256", "c"}},
       {"md5", "sha1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChangedChecksums(recorded, c.now), c.changed);
  }
}

}  // namespace
}  // namespace quillmark
