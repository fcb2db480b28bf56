/*
 * Drives a speaker with made-up times in seconds, so no test sleeps or makes a sound. Asking for a
 * tone or polling with Due returns the bytes to send at that moment, and Deadline tells when the
 * next waiting tone is due. One kind of terminal gets pitch and length for each tone, the other a
 * single bell for a whole run.
 */
#include <gtest/gtest.h>

#include "platform/terminal/speaker.h"

namespace quillmark {
namespace {

// The length of one tick in seconds, about 0.0549. One tick is therefore sent as 55 ms and two as
// 110 ms.
constexpr double kTick = 1 / 18.2065;

// One step of a speaker's life: a tone asked for at `now`, or (frequency 0) only time
// passing to `now`; and the bytes sent then.
struct Step {
  const char* name;
  int frequency;
  int ticks;
  double now;
  const char* bytes;
};

void ExpectSteps(Speaker& speaker, std::initializer_list<Step> steps) {
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(s.frequency == 0 ? speaker.Due(s.now) : speaker.Tone(s.frequency, s.ticks, s.now),
              s.bytes);
  }
  // A list of steps must run until nothing is queued, or this fails.
  EXPECT_FALSE(speaker.Deadline().has_value()) << "a tone still waits";
}

TEST(TerminalSpeaker, LinuxConsoleSoundsEachToneAtItsPitchInTurn) {
  Speaker speaker(true);
  // The first tone lasts until 0.0549, so 0.05 is too early for the second and 0.055 is just late
  // enough. The third follows at two ticks, about 0.1099.
  ExpectSteps(speaker, {
                           {"first tone at once", 1000, 1, 0.0, "\x1b[10;1000]\x1b[11;55]\a"},
                           {"second waits for the first", 1500, 1, 0.0, ""},
                           {"third waits too", 600, 2, 0.0, ""},
                           {"not yet", 0, 0, 0.05, ""},
                           {"second's turn", 0, 0, 0.055, "\x1b[10;1500]\x1b[11;55]\a"},
                           {"third's turn", 0, 0, 2 * kTick, "\x1b[10;600]\x1b[11;110]\a"},
                       });
  // Without numbers, these sequences put the console's bell pitch and length back to their
  // defaults.
  EXPECT_EQ(speaker.Restore(), "\x1b[10]\x1b[11]");
}

TEST(TerminalSpeaker, ToneWaitsForNobody) {
  Speaker speaker(true);
  speaker.Tone(1000, 1, 5.0);
  speaker.Tone(1500, 1, 5.0);
  ASSERT_TRUE(speaker.Deadline().has_value());
  // The second tone is due when the first, started at 5.0, has lasted its one tick.
  EXPECT_DOUBLE_EQ(*speaker.Deadline(), 5.0 + kTick);
  // Late polls send what is due at once, in order.
  EXPECT_EQ(speaker.Due(9.0), "\x1b[10;1500]\x1b[11;55]\a");
  EXPECT_FALSE(speaker.Deadline().has_value());
}

TEST(TerminalSpeaker, RepeatsWhileTheRunSoundsJoinIt) {
  Speaker speaker(true);
  // The run lasts three ticks, to about 0.165. The key at 0.01 repeats it and adds nothing. The
  // key at 0.1 adds nothing either, but its call sends the 1500 tone that fell due at 0.0549. Only
  // the key at about 0.175 starts a new run.
  ExpectSteps(speaker,
              {
                  {"error tone", 1000, 1, 0.0, "\x1b[10;1000]\x1b[11;55]\a"},
                  {"error tone 2", 1500, 1, 0.0, ""},
                  {"error tone 3", 600, 1, 0.0, ""},
                  {"a second refused key", 1000, 1, 0.01, ""},
                  {"its second tone", 1500, 1, 0.01, ""},
                  {"its third tone", 600, 1, 0.01, ""},
                  {"a third key later", 1000, 1, 0.1, "\x1b[10;1500]\x1b[11;55]\a"},
                  {"the run's end", 0, 0, 2 * kTick, "\x1b[10;600]\x1b[11;55]\a"},
                  {"a key after the run", 1000, 1, 3 * kTick + 0.01, "\x1b[10;1000]\x1b[11;55]\a"},
                  {"after it", 0, 0, 3.0, ""},
              });
}

TEST(TerminalSpeaker, OtherTerminalsRingOnceForARunOfTones) {
  Speaker speaker(false);
  // Three tones of one tick keep the run going to about 0.165, so the key at 0.1 stays silent and
  // the one at 3.0 rings again.
  ExpectSteps(speaker, {
                           {"first tone of the error tone", 1000, 1, 0.0, "\a"},
                           {"second", 1500, 1, 0.0, ""},
                           {"third", 600, 1, 0.0, ""},
                           {"a refused key while it sounds", 1000, 1, 0.1, ""},
                           {"the run's time passes", 0, 0, 1.0, ""},
                           {"the next refused key", 1000, 1, 3.0, "\a"},
                       });
  EXPECT_EQ(speaker.Restore(), "");
}

}  // namespace
}  // namespace quillmark
