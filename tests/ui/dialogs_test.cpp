/*
 * Drives the dialogs on a scripted machine and reads back text, attributes, cursor, tones and
 * mouse position. The prompts wait for input, so where a test gives no answer it expects
 * ScriptExhausted and then inspects the page that was left. Screen cells count from 1 and mouse
 * positions from 0, so a click at (22, 75) hits the cell drawn at row 23, column 76.
 */
#include "ui/dialogs.h"

#include <gtest/gtest.h>

#include "platform/machine/ticks.h"
#include "support/scripted_machine.h"

namespace quillmark {
namespace {

struct DialogsTest : ::testing::Test {
  ScriptedMachine machine;
  Console console{machine};
  DialogState state;

  // Three recorded tones make one signal; the division drops an unfinished group.
  int ToneSignals() const { return static_cast<int>(machine.tones().size()) / 3; }
  std::uint8_t Attr(int row, int column) { return machine.Video().At(row, column).attr; }
  // Where the pointer is now, as a 0-based (row, column).
  std::pair<int, int> Pointer() {
    const MouseReading reading = MouseStatus(console, false);
    return {reading.row, reading.column};
  }
};

const std::string kAnyKey = " Any key to continue...  ";

TEST_F(DialogsTest, ScrollingPrompt_TurnsLeftEveryTenthOfASecond) {
  ASSERT_EQ(kAnyKey.size(), 25u);
  EXPECT_THROW(ScrollingPrompt(console, 25, 0, {14, 4}, kAnyKey), ScriptExhausted);
  EXPECT_EQ(machine.Text(25, 28, 25), kAnyKey);
  EXPECT_EQ(machine.Text(25, 27, 1), " ");
  EXPECT_EQ(Attr(25, 28), 0x4E);

  // The page shows the text as first drawn until a pause lets the clock run; then one turn moves
  // the leading blank to the end.
  machine.Wait(0.1);
  EXPECT_THROW(ScrollingPrompt(console, 25, 0, {14, 4}, kAnyKey), ScriptExhausted);
  EXPECT_EQ(machine.Text(25, 28, 25), "Any key to continue...   ");
}

// Each turn sleeps once, until the clock has gone on a tenth of a second (two ticks), and
// turns the text by one: the program wakes for the prompt's steps and for nothing else.
TEST_F(DialogsTest, ScrollingPrompt_SleepsUntilEachStep) {
  machine.Wait(1.0).Keys("x");
  ScrollingPrompt(console, 25, 0, {14, 4}, kAnyKey);
  const std::vector<RecordedWait>& waits = machine.waits();
  ASSERT_EQ(waits.size(), 10u);  // 1 s in steps of 2 ticks (0.11 s); the last ends in the key
  for (std::size_t i = 0; i < waits.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(waits[i].until.has_value());
    EXPECT_DOUBLE_EQ(*waits[i].until, waits[i].at + 0.1);
    if (i > 0) {
      // The tolerance allows for one 0.01 s step of the virtual clock, which need not fall exactly
      // on a tick.
      EXPECT_NEAR(waits[i].at - waits[i - 1].at, 2 / kTicksPerSecond, 0.011);
    }
  }
  // Ten turns shown, one for each step begun: the text has moved on by nine.
  EXPECT_EQ(machine.Text(25, 28, 25), kAnyKey.substr(9) + kAnyKey.substr(0, 9));
}

TEST_F(DialogsTest, ScrollingPrompt_ReturnsOnAKeyAndConsumesIt) {
  machine.Wait(0.5).Keys("x");
  ScrollingPrompt(console, 10, 0, {14, 4}, kAnyKey);
  EXPECT_TRUE(machine.scriptDone());
  EXPECT_TRUE(machine.tones().empty());
}

TEST_F(DialogsTest, ScrollingPrompt_CentresWithHalvesToEven) {
  struct Case {
    int length, centre, column;
  };
  // Columns are the centre less half the length, where centre 0 stands for 40. Halves go to the
  // even column: 40 - 32.5 = 7.5 gives 8, while 40 - 27.5 = 12.5 gives 12.
  for (const Case& c : {Case{65, 0, 8}, Case{55, 40, 12}, Case{25, 0, 28}, Case{10, 30, 25},
                        Case{3, 20, 18}, Case{5, 20, 18}}) {
    SCOPED_TRACE(c.length);
    // Assigning in place keeps the object the console was built on and starts with an empty script
    // and a fresh page.
    machine = ScriptedMachine();
    const std::string text = "<" + std::string(c.length - 2, '-') + ">";
    EXPECT_THROW(ScrollingPrompt(console, 3, c.centre, {14, 4}, text), ScriptExhausted);
    EXPECT_EQ(machine.Text(3, c.column, 1), "<");
    EXPECT_EQ(machine.Text(3, c.column - 1, 1), " ");
  }
}

TEST_F(DialogsTest, KeyPrompt_CentresWithHalvesToEven) {
  struct Case {
    int length, column;
  };
  // Lengths count the four cells of " [ ]" added to the prompt, so 7 starts at 40 - 3.5 = 36.5,
  // rounded to 36.
  for (const Case& c : {Case{68, 6}, Case{52, 14}, Case{5, 38}, Case{7, 36}}) {
    SCOPED_TRACE(c.length);
    machine = ScriptedMachine();
    const std::string prompt = "<" + std::string(c.length - 5, '-');
    EXPECT_THROW(KeyPrompt(console, 13, 0, {15, 4}, prompt), ScriptExhausted);
    EXPECT_EQ(machine.Text(13, c.column, 1), "<");
    EXPECT_EQ(machine.Text(13, c.column + c.length - 4, 4), " [ ]");
    // Between the brackets: a prompt of 68 from column 6 puts the cursor in column 72.
    EXPECT_EQ(machine.Video().cursorColumn, c.column + c.length - 2);
  }
}

TEST_F(DialogsTest, KeyPrompt_RefusesBlanksAndExtendedKeys) {
  const std::string prompt = " Printer not ready! Place printer online  --  [C]ontinue [A]bort";
  ASSERT_EQ(prompt.size() + 4, 68u);
  // A blank, Enter and two arrows: each is refused with a signal, which makes four.
  machine.Keys(" \r").Press(Key::Extended(scan::kUp)).Press(Key::Extended(scan::kLeft));
  EXPECT_THROW(KeyPrompt(console, 13, 0, {15, 4}, prompt), ScriptExhausted);
  EXPECT_EQ(ToneSignals(), 4);
  EXPECT_EQ(machine.Text(13, 6, 68), prompt + " [ ]");
  EXPECT_EQ(machine.Video().cursorShape, CursorShape::Underline);
  EXPECT_EQ(machine.Video().cursorRow, 13);
  EXPECT_EQ(machine.Video().cursorColumn, 72);

  // Two literals, because \x1bc in one would be read as a single hex escape.
  machine.Keys(
      "\x1b"
      "c");
  EXPECT_EQ(KeyPrompt(console, 13, 0, {15, 4}, prompt), "c");
  EXPECT_EQ(machine.Text(13, 71, 3), "[c]");
  EXPECT_EQ(Attr(13, 6), 0x4F);
  EXPECT_EQ(Attr(13, 71), 0x4F);
  EXPECT_EQ(machine.Video().cursorShape, CursorShape::Hidden);
  // Esc was refused with one more signal and c accepted without.
  EXPECT_EQ(ToneSignals(), 5);
}

struct OkBoxTest : DialogsTest {
  OkBoxTest() {
    state.row = 22;
    state.column = 75;
  }
  void ExpectBox() {
    EXPECT_EQ(machine.Text(22, 75, 6), "╔════╗");
    EXPECT_EQ(machine.Text(23, 75, 6), "║ OK ║");
    EXPECT_EQ(machine.Text(24, 75, 6), "╚════╝");
    EXPECT_EQ(Attr(22, 75), 0x90);  // blinking black on blue
    EXPECT_EQ(Attr(23, 75), 0x90);
    EXPECT_EQ(Attr(23, 76), 0x71);  // blue on light grey
    EXPECT_EQ(Attr(23, 79), 0x71);
    EXPECT_EQ(Attr(23, 80), 0x90);
    EXPECT_EQ(Attr(24, 80), 0x90);
  }
};

TEST_F(OkBoxTest, OkBox_ClosedByAKey) {
  state.keyText = "Q";
  machine.Keys("z");
  OkBox(console, state, {15, 2}, true);
  ExpectBox();
  EXPECT_TRUE(machine.scriptDone());
  // The old Q is cleared, and the z that closed the box is not kept.
  EXPECT_EQ(state.keyText, "");
  EXPECT_EQ(console.fg(), 16);
  EXPECT_EQ(console.bg(), 2);
}

TEST_F(OkBoxTest, OkBox_ClosedByAClickOnItsFourCells) {
  for (int column = 75; column <= 78; ++column) {
    SCOPED_TRACE(column);
    machine = ScriptedMachine();
    // A press left over from the last round could count as a click in this one.
    state.mouse.down = false;
    machine.Mouse(22, column, 1);
    OkBox(console, state, {15, 2}, true);
    ExpectBox();
    EXPECT_TRUE(machine.scriptDone());
  }
}

TEST_F(OkBoxTest, OkBox_ClickOnTheFrameRedrawsAndPointsBack) {
  // Corner, left side, right side and bottom edge of the frame, then a cell far outside.
  for (auto [row, column] : {std::pair{21, 74}, std::pair{22, 74}, std::pair{22, 79},
                             std::pair{23, 76}, std::pair{10, 10}}) {
    SCOPED_TRACE(::testing::Message() << row << "," << column);
    machine = ScriptedMachine();
    state.mouse.down = false;
    machine.Mouse(row, column, 1);  // held down
    EXPECT_THROW(OkBox(console, state, {15, 2}, true), ScriptExhausted);
    ExpectBox();
    EXPECT_FALSE(state.mouse.down);
    EXPECT_EQ(Pointer(), std::pair(22, 75));
  }
}

TEST_F(OkBoxTest, OkBox_TakesTheButtonStateAsLeft) {
  // Column, row and button. The script is empty, so the box must act on this press before it polls
  // for a key.
  state.mouse = {76, 22, true};
  OkBox(console, state, {15, 2}, true);
  ExpectBox();
  // Off the four cells the press is dropped and the box waits for input.
  state.mouse = {3, 3, true};
  EXPECT_THROW(OkBox(console, state, {15, 2}, true), ScriptExhausted);
  EXPECT_FALSE(state.mouse.down);
}

struct PortChooserTest : DialogsTest {
  PortChooserTest() {
    state.row = 4;
    state.column = 62;
  }
};

TEST_F(PortChooserTest, PortChooser_DrawsTheTwoPorts) {
  EXPECT_THROW(PortChooser(console, state, true), ScriptExhausted);
  EXPECT_EQ(machine.Text(4, 62, 6), "╒════╤");
  EXPECT_EQ(machine.Text(5, 62, 6), "│ 1  │");
  EXPECT_EQ(machine.Text(6, 62, 6), "╞ or ╡");
  EXPECT_EQ(machine.Text(7, 62, 6), "│ 2  │");
  EXPECT_EQ(machine.Text(8, 62, 6), "╞════╛");
  EXPECT_EQ(Attr(5, 62), 0x4E);
  for (int column = 63; column <= 65; ++column) {
    // 0xCF is bright white on red with the blink bit; the frame's 0x4E has no such bit.
    EXPECT_EQ(Attr(5, column), 0xCF);
    EXPECT_EQ(Attr(7, column), 0xCF);
  }
  EXPECT_EQ(Attr(5, 66), 0x4E);
  EXPECT_EQ(Attr(6, 63), 0x4E);
  EXPECT_EQ(Pointer(), std::pair(4, 62));
}

TEST_F(PortChooserTest, PortChooser_Answers) {
  struct Case {
    const char* name;
    void (*script)(ScriptedMachine&);
    const char* answer;
  };
  // The number cells lie at mouse rows 4 and 6 from column 62. A click on row 5 or at column 65 is
  // no answer, so those cases need a second input. The key x comes back in upper case.
  const Case cases[] = {
      {"click on 1, first cell", [](ScriptedMachine& m) { m.Click(4, 62); }, "1"},
      {"click on 1, last cell", [](ScriptedMachine& m) { m.Click(4, 64); }, "1"},
      {"click on 2", [](ScriptedMachine& m) { m.Click(6, 63); }, "2"},
      {"click on the or row, then 2", [](ScriptedMachine& m) { m.Click(5, 63).Keys("2"); }, "2"},
      {"click beside the numbers, then 1", [](ScriptedMachine& m) { m.Click(4, 65).Click(4, 62); },
       "1"},
      {"key 2", [](ScriptedMachine& m) { m.Keys("2"); }, "2"},
      {"key x", [](ScriptedMachine& m) { m.Keys("x"); }, "X"},
      {"Esc", [](ScriptedMachine& m) { m.Keys("\x1b"); }, "\x1b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    machine = ScriptedMachine();
    state.keyText = "old";
    state.mouse.down = true;  // cleared on entry
    c.script(machine);
    EXPECT_EQ(PortChooser(console, state, true), c.answer);
    EXPECT_EQ(state.keyText, c.answer);
  }
}

TEST_F(PortChooserTest, PortChooser_ClickOffTheNumbersStartsAgain) {
  machine.Mouse(5, 63, 1);
  EXPECT_THROW(PortChooser(console, state, true), ScriptExhausted);
  EXPECT_FALSE(state.mouse.down);
  // A miss is no answer: the text stays empty and the pointer returns to the first cell of 1.
  EXPECT_EQ(state.keyText, "");
  EXPECT_EQ(Pointer(), std::pair(4, 62));
}

}  // namespace
}  // namespace quillmark
