#include <gtest/gtest.h>

#include "platform/terminal/speaker.h"

namespace quillmark {
namespace {

TEST(TerminalSpeaker, LinuxConsoleSoundsEachToneAtItsPitch) {
  Speaker speaker(true);
  EXPECT_EQ(speaker.Tone(1000, 1, 0.0), "\x1b[10;1000]\x1b[11;55]\a");
  EXPECT_EQ(speaker.Tone(1500, 1, 0.055), "\x1b[10;1500]\x1b[11;55]\a");
  EXPECT_EQ(speaker.Tone(600, 2, 0.11), "\x1b[10;600]\x1b[11;110]\a");
  EXPECT_EQ(speaker.Restore(), "\x1b[10]\x1b[11]");
}

TEST(TerminalSpeaker, OtherTerminalsRingOnceForARunOfTones) {
  Speaker speaker(false);
  struct Case {
    const char* name;
    int frequency;
    double now;
    const char* bytes;
  };
  const double tick = 1 / 18.2065;
  for (const Case& c :
       {Case{"first tone of the error tone", 1000, 0.0, "\a"}, Case{"second", 1500, tick, ""},
        Case{"third", 600, 2 * tick, ""}, Case{"the next refused key", 1000, 3.0, "\a"}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(speaker.Tone(c.frequency, 1, c.now), c.bytes);
  }
  EXPECT_EQ(speaker.Restore(), "");
}

}  // namespace
}  // namespace quillmark
