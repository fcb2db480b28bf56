#include "platform/machine/video_page.h"

#include <gtest/gtest.h>

#include <utility>

namespace quillmark {
namespace {

// The version tells a presenter whether anything may have been drawn since it last looked:
// every way of reaching the cells for writing moves it on, reading does not.
TEST(VideoPage, VersionGoesUpWhenTheCellsAreReachedForWriting) {
  VideoPage page;
  const VideoPage& reader = page;
  struct Case {
    const char* name;
    void (*touch)(VideoPage&);
    bool moves;
  };
  const Case cases[] = {
      {"a cell written",
       [](VideoPage& p) {
         p.At(3, 4) = {'x', 0x1E};
       },
       true},
      {"the cells filled",
       [](VideoPage& p) {
         p.cells().fill({' ', 0x07});
       },
       true},
      {"a cell read", [](VideoPage& p) { static_cast<void>(std::as_const(p).At(3, 4)); }, false},
      {"the cells read", [](VideoPage& p) { static_cast<void>(std::as_const(p).cells()); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::uint64_t before = reader.version();
    c.touch(page);
    EXPECT_EQ(reader.version() != before, c.moves);
  }
}

}  // namespace
}  // namespace quillmark
