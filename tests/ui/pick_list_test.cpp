/*
 * Drives PickList with scripted keys and checks the text and colours on the page, the tones, the
 * chosen entry and the marks. Keys are queued on the machine first; a run then either ends with
 * Enter or uses up the script, which leaves the window as it stood while waiting for the next key.
 * The fixture's readers take the entries, the highlight row and the indicator back from the video
 * page. Tones add up on the machine, so tests that compare several scenarios assign a new one,
 * which the console goes on using.
 */
#include "ui/pick_list.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "support/golden.h"
#include "support/scripted_machine.h"

namespace quillmark {
namespace {

// The window's geometry in these tests: top 3, left 10, width 12, so the text runs in columns
// 11-24, the divider stands in column 25, the indicator in 26 and the frame's right side in 27.
constexpr int kTop = 3, kLeft = 10, kWidth = 12, kIndicatorColumn = 26;
constexpr int kItemFg = 15, kFrameFg = 14, kBg = 1;
// An attribute is background times 16 plus foreground: 1 * 16 + 15 = 0x1F and 1 * 16 + 14 = 0x1E.
// A change to the colours above must be carried over by hand.
constexpr std::uint8_t kItemAttr = 0x1F, kFrameAttr = 0x1E, kHighlightAttr = 0x70;

// Numbers start at 1 to match the list's results. Up to 99 entries a name has ten characters, the
// length Shown() reads.
std::vector<std::string> Entries(int count) {
  std::vector<std::string> entries;
  for (int i = 1; i <= count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "FILE%02d.TXT", i);
    entries.push_back(name);
  }
  return entries;
}

struct PickListTest : ::testing::Test {
  ScriptedMachine machine;
  Console console{machine};
  std::vector<std::string> entries;
  int rows = 0;

  PickListResult Run(int count, int shownRows, bool marking) {
    entries = Entries(count);
    // Set before the list starts, so that the readers below work even when the run ends in an
    // exception. 14 rows asked for 6 entries leave 6.
    rows = std::min(shownRows, count);
    return PickList(console,
                    {{kTop, kLeft},
                     {kItemFg, kBg},
                     {kFrameFg, kBg},
                     {FrameStyle::DoubleHorizontal, Shadow::BelowLeft},
                     shownRows,
                     kWidth,
                     "[FileName]",
                     marking},
                    entries);
  }
  // Runs the list until the script is used up, leaving it waiting for the next key.
  void RunToWait(int count, int shownRows, bool marking = false) {
    EXPECT_THROW(Run(count, shownRows, marking), ScriptExhausted);
  }
  void Down(int times) {
    for (int i = 0; i < times; ++i) machine.Press(Key::Extended(scan::kDown));
  }

  // The entry names shown on the list rows, top to bottom.
  std::vector<std::string> Shown() const {
    std::vector<std::string> names;
    // The name starts in column 12; column 11 holds a blank or the ">" of a marked entry and is
    // left out.
    for (int i = 1; i <= rows; ++i) names.push_back(machine.Text(kTop + i, kLeft + 2, 10));
    return names;
  }
  // Counts from 1 with both ends included: Range(17, 30) takes indexes 16 to 29.
  std::vector<std::string> Range(int from, int to) const {
    return {entries.begin() + from - 1, entries.begin() + to};
  }
  // The list row holding the highlight bar, 0 for none; each row is one colour throughout.
  int HighlightRow() {
    int found = 0;
    for (int i = 1; i <= rows; ++i) {
      const std::uint8_t attr = machine.Video().At(kTop + i, kLeft + 1).attr;
      // Columns 11 to 24 (10 + 12 + 2): the bar covers the mark columns on both sides and stops
      // before the divider.
      for (int column = kLeft + 1; column <= kLeft + kWidth + 2; ++column) {
        EXPECT_EQ(machine.Video().At(kTop + i, column).attr, attr) << "row " << i;
      }
      if (attr == kHighlightAttr) {
        EXPECT_EQ(found, 0) << "two highlighted rows";
        found = i;
      } else {
        EXPECT_EQ(attr, kItemAttr) << "row " << i;
      }
    }
    return found;
  }
  // The indicator as (list row, symbol); every other cell of its column is a blank.
  std::pair<int, std::string> Indicator() {
    std::pair<int, std::string> found{0, ""};
    for (int i = 1; i <= rows; ++i) {
      const std::string symbol = machine.Text(kTop + i, kIndicatorColumn, 1);
      EXPECT_EQ(machine.Video().At(kTop + i, kIndicatorColumn).attr, kFrameAttr);
      if (symbol != " ") found = {i, symbol};
    }
    return found;
  }
  // A refused key plays three tones, so 12 recorded tones are 4 signals.
  int ToneSignals() const { return static_cast<int>(machine.tones().size()) / 3; }
};

// With a single entry none of the four keys can move the highlight, so each one sounds the tone.
// The window shrinks to one list row although 14 were asked for.
TEST_F(PickListTest, PickList_OneEntry) {
  for (std::uint8_t scanCode : {scan::kDown, scan::kUp, scan::kHome, scan::kEnd}) {
    machine.Press(Key::Extended(scanCode));
  }
  RunToWait(1, 14);
  EXPECT_EQ(ToneSignals(), 4);
  EXPECT_EQ(machine.Text(3, 10, 18), "╒══[FileName]══╤═╕");
  EXPECT_EQ(machine.Text(4, 10, 18), "│ FILE01.TXT   │◘│");
  EXPECT_EQ(machine.Text(5, 10, 18), "╘══════════════╧═╛");
  EXPECT_EQ(HighlightRow(), 1);
  EXPECT_EQ(Indicator(), std::pair(1, std::string("◘")));

  machine.Keys("\r");
  const PickListResult result = Run(1, 14, false);
  EXPECT_EQ(result.result, 1);
  EXPECT_EQ(result.marks, std::vector<bool>{false});
}

TEST_F(PickListTest, PickList_EndAndPageUp) {
  struct Step {
    std::uint8_t scanCode;
    int first;  // the entry on the top row; the highlight stays on the last row
    std::pair<int, std::string> indicator;
    int tones;
  };
  // End puts the last 14 entries on the page, with 30 - 14 + 1 = 17 on top. PgUp goes back 14, to
  // 3; the next would reach -11 and stops at 1, with the tone although the page did move.
  const Step steps[] = {
      {scan::kEnd, 17, {14, "↑"}, 0},
      {scan::kPgUp, 3, {7, "↕"}, 0},
      {scan::kPgUp, 1, {7, "↕"}, 1},  // as far as it goes, with the tone
  };
  std::vector<Key> keys;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.first);
    keys.push_back(Key::Extended(step.scanCode));
    // A run can't be resumed once its script is used up, so each step replays all keys so far on a
    // new machine, with no tones recorded yet.
    machine = ScriptedMachine();
    for (const Key& key : keys) machine.Press(key);
    RunToWait(30, 14);
    if (step.scanCode == scan::kEnd) {
      testing::ExpectGolden("ui/pick_list_end.txt", machine.ScreenText());
    }
    EXPECT_EQ(Shown(), Range(step.first, step.first + 13));
    EXPECT_EQ(HighlightRow(), 14);
    EXPECT_EQ(Indicator(), step.indicator);
    EXPECT_EQ(ToneSignals(), step.tones);
  }
  for (const Key& key : keys) machine.Press(key);
  machine.Keys("\r");
  EXPECT_EQ(Run(30, 14, false).result, 14);
}

TEST_F(PickListTest, PickList_PageKeysAndHome) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> scanCodes;
    int first, highlightRow, tones, result;
  };
  // Page keys move the page and leave the highlight on its row. A second PgDn from 15 would start
  // at 29, but the last full page starts at 17. The result is first + highlightRow - 1, as in 15 +
  // 3 - 1 = 17.
  const Case cases[] = {
      {"PgDn", {scan::kPgDn}, 15, 1, 0, 15},
      {"PgDn twice stops at the last page", {scan::kPgDn, scan::kPgDn}, 17, 1, 1, 17},
      {"PgDn keeps the row", {scan::kDown, scan::kDown, scan::kPgDn}, 15, 3, 0, 17},
      {"PgUp on the first page", {scan::kDown, scan::kPgUp}, 1, 2, 1, 2},
      {"Home", {scan::kPgDn, scan::kDown, scan::kHome}, 1, 1, 0, 1},
      {"Home on the first entry", {scan::kHome}, 1, 1, 1, 1},
      {"End on the last entry", {scan::kEnd, scan::kEnd}, 17, 14, 1, 30},
      {"Up on the first entry", {scan::kUp}, 1, 1, 1, 1},
      {"Down on the last entry", {scan::kEnd, scan::kDown}, 17, 14, 1, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    machine = ScriptedMachine();
    for (std::uint8_t scanCode : c.scanCodes) machine.Press(Key::Extended(scanCode));
    machine.Keys("\r");
    EXPECT_EQ(Run(30, 14, false).result, c.result);
    EXPECT_EQ(Shown(), Range(c.first, c.first + 13));
    EXPECT_EQ(HighlightRow(), c.highlightRow);
    EXPECT_EQ(ToneSignals(), c.tones);
  }
}

TEST_F(PickListTest, PickList_DownPastThePageScrollsOneLine) {
  Down(13);
  RunToWait(30, 14);
  EXPECT_EQ(Shown(), Range(1, 14));
  EXPECT_EQ(HighlightRow(), 14);
  EXPECT_EQ(Indicator(), std::pair(7, std::string("↕")));

  machine = ScriptedMachine();
  Down(14);
  RunToWait(30, 14);
  EXPECT_EQ(Shown(), Range(2, 15));
  EXPECT_EQ(HighlightRow(), 14);
  EXPECT_EQ(Indicator(), std::pair(7, std::string("↕")));
  // The frame around the scrolled rectangle is untouched.
  EXPECT_EQ(machine.Text(3, 10, 18), "╒══[FileName]══╤═╕");
  EXPECT_EQ(machine.Text(17, 24, 4), " │ │");
  EXPECT_EQ(machine.Text(18, 10, 18), "╘══════════════╧═╛");

  // And back up past the top of the page.
  machine.Press(Key::Extended(scan::kHome));
  // This leaves the highlight on entry 15 with entry 2 on top. Thirteen steps up reach row 1, and
  // the fourteenth scrolls the page back to entry 1.
  Down(14);
  for (int i = 0; i < 14; ++i) machine.Press(Key::Extended(scan::kUp));
  RunToWait(30, 14);
  EXPECT_EQ(Shown(), Range(1, 14));
  EXPECT_EQ(HighlightRow(), 1);
  EXPECT_EQ(Indicator(), std::pair(1, std::string("↓")));
}

TEST_F(PickListTest, PickList_MarksEntries) {
  // Marking leaves the highlight in place, so three steps down from entry 2 lead to entry 5.
  machine.Press(Key::Extended(scan::kDown)).Keys(" ");
  Down(3);
  machine.Press(Key::Extended(scan::kAltD));
  RunToWait(6, 14, true);
  EXPECT_EQ(machine.Text(5, 11, 14), ">FILE02.TXT  <");
  EXPECT_EQ(machine.Text(8, 11, 14), ">FILE05.TXT  <");
  EXPECT_EQ(machine.Text(7, 11, 14), " FILE04.TXT   ");
  EXPECT_EQ(HighlightRow(), 5);
  EXPECT_EQ(ToneSignals(), 0);

  machine = ScriptedMachine();
  machine.Press(Key::Extended(scan::kDown)).Keys(" ");
  Down(3);
  machine.Keys(" ");
  machine.Press(Key::Extended(scan::kHome)).Press(Key::Extended(scan::kDown)).Keys("\r");
  PickListResult result = Run(6, 14, true);
  EXPECT_EQ(result.result, 2);
  EXPECT_EQ(result.marks, (std::vector<bool>{false, true, false, false, true, false}));

  // Marks start out clear in each run. Space toggles: entry 2 is marked here and cleared again
  // after the three steps up from entry 5.
  machine.Press(Key::Extended(scan::kDown)).Keys(" ");
  Down(3);
  machine.Keys(" ");
  for (int i = 0; i < 3; ++i) machine.Press(Key::Extended(scan::kUp));
  machine.Keys(" \r");
  result = Run(6, 14, true);
  EXPECT_EQ(result.marks, (std::vector<bool>{false, false, false, false, true, false}));
  EXPECT_EQ(machine.Text(5, 11, 14), " FILE02.TXT   ");
}

TEST_F(PickListTest, PickList_RefusesKeys) {
  struct Case {
    const char* name;
    bool marking;
    std::vector<Key> keys;
    int tones;
  };
  // 'P' is 0x50 and 'H' is 0x48, the scan codes of Down and Up, so the list must look at the kind
  // of key before its code. Esc doesn't close the list.
  const Case cases[] = {
      {"space without marking", false, {Key::Char(' '), Key::Extended(scan::kAltD)}, 2},
      {"Esc", true, {Key::Char(keys::kEsc)}, 1},
      {"letters, even those sharing a code with a cursor key",
       true,
       {Key::Char('a'), Key::Char('P'), Key::Char('H')},
       3},
      {"other extended keys",
       true,
       {Key::Extended(scan::kF1), Key::Extended(scan::kLeft), Key::Extended(scan::kIns)},
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    machine = ScriptedMachine();
    for (const Key& key : c.keys) machine.Press(key);
    machine.Keys("\r");
    const PickListResult result = Run(6, 14, c.marking);
    EXPECT_EQ(result.result, 1);
    EXPECT_EQ(result.marks, std::vector<bool>(6, false));
    EXPECT_EQ(ToneSignals(), c.tones);
    EXPECT_EQ(HighlightRow(), 1);
  }
}

// The expected rows follow entry / (count / rows), rounded to the nearest row but at least 1:
// entry 16 of 30 on 14 rows gives 7.47, row 7, and entry 1 gives 0.47, row 1. The symbol depends
// on the entry, not the row: entries 1 and 2 share row 1 with different symbols.
TEST_F(PickListTest, PickList_IndicatorRow) {
  struct Case {
    int count, rows, entry, row;
    const char* symbol;
  };
  // Single precision rounds 4 / 3 up, so entry 2 of 4 on 3 rows, exactly between rows 1 and
  // 2, shows on row 1.
  const Case cases[] = {
      {30, 14, 1, 1, "↓"},  {30, 14, 2, 1, "↕"},   {30, 14, 3, 1, "↕"},   {30, 14, 4, 2, "↕"},
      {30, 14, 16, 7, "↕"}, {30, 14, 29, 14, "↕"}, {30, 14, 30, 14, "↑"}, {4, 3, 2, 1, "↕"},
      {4, 3, 3, 2, "↕"},    {4, 3, 4, 3, "↑"},     {8, 6, 6, 4, "↕"},     {2, 2, 2, 2, "↑"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.count << "/" << c.rows << " entry " << c.entry);
    machine = ScriptedMachine();
    Down(c.entry - 1);
    RunToWait(c.count, c.rows);
    EXPECT_EQ(Indicator(), std::pair(c.row, std::string(c.symbol)));
  }
}

}  // namespace
}  // namespace quillmark
