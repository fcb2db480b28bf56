/*
 * Checks how the key waits treat keys, pastes, a caller's wish to stop and a deadline. The script
 * supplies pauses and input in order, and the tests look at the key returned, the number of polls,
 * the tones and what is left in the script.
 */
#include "ui/wait_for_key.h"

#include <gtest/gtest.h>

#include "support/scripted_machine.h"
#include "ui/mouse.h"

namespace quillmark {
namespace {

// Counts the polls that find no key.
struct CountingMachine : ScriptedMachine {
  Key PollKey() override {
    const Key key = ScriptedMachine::PollKey();
    // Counted before the wait calls its callback, so both counters agree inside the callback.
    if (key.IsNone()) ++emptyPolls;
    return key;
  }
  int emptyPolls = 0;
};

struct WaitForKeyTest : ::testing::Test {
  CountingMachine machine;
  Console console{machine};
};

TEST_F(WaitForKeyTest, WaitForKey_ReturnsTheFirstKeyAfterEmptyPolls) {
  machine.Wait(0.05).Keys("ab");
  const Key key = WaitForKey(console);
  EXPECT_TRUE(key.IsChar('a'));
  EXPECT_TRUE(WaitForKey(console).IsChar('b'));
}

TEST_F(WaitForKeyTest, WaitForKey_AsksAfterEachEmptyPollOnly) {
  machine.Wait(0.05).Keys("x");
  int asked = 0;
  const Key key = WaitForKey(console, [&] {
    ++asked;
    EXPECT_EQ(asked, machine.emptyPolls);
    return true;
  });
  EXPECT_TRUE(key.IsChar('x'));
  EXPECT_GT(asked, 0);
  EXPECT_EQ(asked, machine.emptyPolls);
}

TEST_F(WaitForKeyTest, WaitForKey_RefusesAPasteWithOneErrorTone) {
  machine.Paste("dir").Wait(0.05).Keys("x");
  EXPECT_TRUE(WaitForKey(console, [] { return true; }).IsChar('x'));
  // One signal of three tones for the whole paste; one for each letter would make nine.
  EXPECT_EQ(machine.tones().size(), 3u);
}

TEST_F(WaitForKeyTest, WaitForKeyOrPaste_ReturnsThePaste) {
  machine.Paste("dir").Keys("x");
  EXPECT_EQ(WaitForKeyOrPaste(console), Key::Paste());
  EXPECT_EQ(machine.PastedText(), "dir");
  EXPECT_TRUE(WaitForKeyOrPaste(console).IsChar('x'));
  EXPECT_TRUE(machine.tones().empty());
}

TEST_F(WaitForKeyTest, WaitForKey_EndsWithoutAKeyWhenToldToStop) {
  // The first question reads the button as up and the wait goes on; the second reads it as down
  // and returns false, so "x" is never polled.
  machine.Mouse(1, 1, 0).Mouse(1, 1, 1).Keys("x");
  int asked = 0;
  const Key key = WaitForKey(console, [&] {
    ++asked;
    return !MouseStatus(console, true).down;
  });
  EXPECT_TRUE(key.IsNone());
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(machine.emptyPolls, 2);
  EXPECT_FALSE(machine.scriptDone());  // the key stays for the next reader
}

// A wait with a deadline sleeps once, until the deadline or the key, whichever comes first;
// at the deadline the key stays for the next reader.
TEST_F(WaitForKeyTest, WaitForKeyUntil_EndsAtTheDeadlineOrTheKey) {
  struct Case {
    const char* name;
    double keyAfter;
    bool key;
  };
  for (const Case& c : {Case{"the key first", 0.2, true}, Case{"the deadline first", 0.6, false}}) {
    SCOPED_TRACE(c.name);
    machine = CountingMachine();
    machine.Wait(c.keyAfter).Keys("x");
    // The deadline is 0.4 away, between the two key times of 0.2 and 0.6. The new machine above
    // also empties the list of waits, which must hold just one.
    const double until = machine.Timer() + 0.4;
    const Key key = WaitForKeyUntil(console, until);
    EXPECT_EQ(key.IsChar('x'), c.key);
    EXPECT_EQ(machine.scriptDone(), c.key);
    ASSERT_EQ(machine.waits().size(), 1u);
    EXPECT_EQ(machine.waits()[0].until, until);
    EXPECT_EQ(machine.Timer() >= until, !c.key);
  }
}

}  // namespace
}  // namespace quillmark
