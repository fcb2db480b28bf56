/*
 * Runs the line editor against a scripted machine and checks the screen, cursor, signals and
 * returned text. Keystrokes are queued on the machine first, and the editor then takes them
 * through the console. When the queue runs dry the machine throws ScriptExhausted, which breaks
 * the editor off in mid-wait and leaves its state open to the checks. With an Enter queued last
 * the editor returns instead, so its result can be compared.
 */
#include "ui/edit_field.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/text/cp437.h"
#include "support/scripted_machine.h"

namespace quillmark {
namespace {

// A key script written as typed text, named keys and pastes.
struct Strokes {
  std::vector<Key> keys;
  // Entry n belongs to the nth paste key. Press(Key::Paste()) would add a key without an entry, so
  // pastes have to be added through Paste().
  std::vector<std::optional<std::string>> pastes;  // the texts of the Key::Paste() in keys
  Strokes& Type(std::string_view text) {
    // The cast keeps bytes above 127 from turning negative where char is signed.
    for (char c : text) keys.push_back(Key::Char(static_cast<std::uint8_t>(c)));
    return *this;
  }
  Strokes& Ch(std::uint8_t code) {
    keys.push_back(Key::Char(code));
    return *this;
  }
  Strokes& Ext(std::uint8_t scanCode, int times = 1) {
    for (int i = 0; i < times; ++i) keys.push_back(Key::Extended(scanCode));
    return *this;
  }
  Strokes& Press(Key key) {
    keys.push_back(key);
    return *this;
  }
  // std::nullopt scripts a paste the editor must refuse, while an empty string is a paste that
  // changes nothing.
  Strokes& Paste(std::optional<std::string> text) {
    keys.push_back(Key::Paste());
    pastes.push_back(std::move(text));
    return *this;
  }
};

struct EditFieldTest : ::testing::Test {
  // Has to stay declared before console, which is constructed from it.
  ScriptedMachine machine;
  Console console{machine};

  // Only queues input; nothing is read until an editor runs. The key alone does not hold a paste's
  // text, so that comes from pastes, the counter moving on once per paste key.
  void Script(const Strokes& strokes) {
    std::size_t paste = 0;
    for (const Key& key : strokes.keys) {
      if (key.kind == Key::Kind::Paste) {
        machine.Paste(strokes.pastes[paste++]);
      } else {
        machine.Press(key);
      }
    }
  }
  // Runs the editor until the script is used up, leaving it waiting for the next key.
  void RunToWait(int row, int column, int width, const std::string& prompt,
                 const std::string& value) {
    // An editor that returns fails this check, so the queued script must not hold an Enter that
    // ends the edit.
    EXPECT_THROW(EditField(console, row, column, width, {14, 1}, prompt, value), ScriptExhausted);
  }
  // One signal is recorded as three tones, so six tones count as two signals.
  int ToneSignals() const { return static_cast<int>(machine.tones().size()) / 3; }
};

TEST_F(EditFieldTest, EditField_KeySequences) {
  struct Case {
    const char* name;
    // The field is abs(width) columns wide. A negative width opens it showing value, cut to fit
    // ("abcdef" at -3 gives "abc"); a positive one opens it blank.
    int width;
    const char* value;
    Strokes strokes;
    std::string text;  // what the field holds, and what Enter returns
    // Equals the field's width when the cursor stands behind the last character of a full field.
    int cursor;        // offset from the field's first column
    int tones;
  };
  // The words start at offsets 0, 4 and 8 and the text ends at 13, so Ctrl+Left from the end
  // visits 8, 4 and 0, and a fourth press signals. The string must outlive cases, which point into
  // it.
  const std::string words = "one two three";
  // Editing starts in insert mode behind the value. A paste is taken whole or not at all: inserted
  // after 2 characters in a width of 5, 3 more fit but 4 are refused. Overwriting counts from the
  // cursor, so 4 characters fit at offset 1 but not at offset 2. Home and End signal in a field
  // opened empty or cleared by Esc, but stay silent in one emptied by Backspace.
  const Case cases[] = {
      {"negative width shows the value", -2, "1", Strokes().Type("5"), "15", 2, 0},
      {"typing on the closing arrow", -2, "1", Strokes().Type("57"), "15", 2, 1},
      {"positive width ignores the value", 8, "old", Strokes(), "", 0, 0},
      {"insert before B", -10, "ABCD", Strokes().Ext(scan::kHome).Ext(scan::kRight).Type("x"),
       "AxBCD", 2, 0},
      {"overwrite B", -10, "ABCD",
       Strokes().Ext(scan::kIns).Ext(scan::kHome).Ext(scan::kRight).Type("x"), "AxCD", 2, 0},
      {"insert into a full field", -4, "ABCD", Strokes().Ext(scan::kHome).Type("x"), "ABCD", 0, 1},
      {"overwrite in a full field", -4, "ABCD",
       Strokes().Ext(scan::kHome).Ext(scan::kIns).Type("x"), "xBCD", 1, 0},
      {"value longer than the field", -3, "abcdef", Strokes().Type("x"), "abc", 3, 1},
      {"characters 127-255 are typed", 5, "", Strokes().Ch(0xE9).Ch(0x7F).Ch(0xFF), "\xE9\x7F\xFF",
       3, 0},
      {"Ctrl+Left once", -20, words.c_str(), Strokes().Ext(scan::kCtrlLeft), words, 8, 0},
      {"Ctrl+Left twice", -20, words.c_str(), Strokes().Ext(scan::kCtrlLeft, 2), words, 4, 0},
      {"Ctrl+Left to the start", -20, words.c_str(), Strokes().Ext(scan::kCtrlLeft, 3), words, 0,
       0},
      {"Ctrl+Left at the start", -20, words.c_str(), Strokes().Ext(scan::kCtrlLeft, 4), words, 0,
       1},
      {"Ctrl+Left on the second character", -20, words.c_str(),
       Strokes().Ext(scan::kHome).Ext(scan::kRight).Ext(scan::kCtrlLeft), words, 1, 1},
      {"Ctrl+Right once", -20, words.c_str(), Strokes().Ext(scan::kHome).Ext(scan::kCtrlRight),
       words, 4, 0},
      {"Ctrl+Right twice", -20, words.c_str(), Strokes().Ext(scan::kHome).Ext(scan::kCtrlRight, 2),
       words, 8, 0},
      {"Ctrl+Right past the last word", -20, words.c_str(),
       Strokes().Ext(scan::kHome).Ext(scan::kCtrlRight, 3), words, 13, 0},
      {"Ctrl+Right at the end", -20, words.c_str(),
       Strokes().Ext(scan::kHome).Ext(scan::kCtrlRight, 4), words, 13, 1},
      {"Ctrl+T on two", -20, words.c_str(),
       Strokes().Ext(scan::kHome).Ext(scan::kCtrlRight).Ch(keys::kCtrlT), "one three", 4, 0},
      {"Ctrl+T on three", -20, words.c_str(), Strokes().Ext(scan::kCtrlLeft).Ch(keys::kCtrlT),
       "one two ", 8, 0},
      {"Ctrl+T at the end", -20, words.c_str(), Strokes().Ch(keys::kCtrlT), words, 13, 1},
      {"Ctrl+D from two", -20, words.c_str(), Strokes().Ext(scan::kCtrlLeft, 2).Ch(keys::kCtrlD),
       "one ", 4, 0},
      {"Ctrl+D at the end is silent", -20, words.c_str(), Strokes().Ch(keys::kCtrlD), words, 13, 0},
      {"Backspace and Del", -10, "abcd",
       Strokes().Ch(keys::kBackspace).Ext(scan::kHome).Ext(scan::kDel), "bc", 0, 0},
      {"Backspace at the start, Del at the end", -10, "ab",
       Strokes().Ext(scan::kDel).Ext(scan::kHome).Ch(keys::kBackspace), "ab", 0, 2},
      {"Left at the start, Right at the end", -10, "ab",
       Strokes().Ext(scan::kRight).Ext(scan::kHome).Ext(scan::kLeft), "ab", 0, 2},
      {"Esc clears the field", -10, "abc", Strokes().Ch(keys::kEsc), "", 0, 0},
      {"word keys on a field cleared by Esc", -10, "abc",
       Strokes()
           .Ch(keys::kEsc)
           .Ext(scan::kHome)
           .Ext(scan::kEnd)
           .Ext(scan::kCtrlLeft)
           .Ext(scan::kCtrlRight)
           .Ch(keys::kCtrlT),
       "", 0, 5},
      {"Home and End on a field emptied by Backspace", -10, "abc",
       Strokes()
           .Ch(keys::kBackspace)
           .Ch(keys::kBackspace)
           .Ch(keys::kBackspace)
           .Ext(scan::kHome)
           .Ext(scan::kEnd),
       "", 0, 0},
      {"Home and End on a field opened empty", 10, "", Strokes().Ext(scan::kHome).Ext(scan::kEnd),
       "", 0, 2},
      {"typing ends the blank state", 10, "",
       Strokes().Type("a").Ch(keys::kBackspace).Ext(scan::kHome), "", 0, 0},
      {"a paste is typed at the cursor", -10, "ab", Strokes().Ext(scan::kHome).Paste("xyz"),
       "xyzab", 3, 0},
      {"a paste that fills the field", -5, "ab", Strokes().Paste("xyz"), "abxyz", 5, 0},
      {"a paste one too long is refused whole", -5, "ab", Strokes().Paste("wxyz"), "ab", 2, 1},
      {"a paste in a full field is refused", -4, "ABCD", Strokes().Ext(scan::kHome).Paste("x"),
       "ABCD", 0, 1},
      {"a paste overwrites", -10, "abcd",
       Strokes().Ext(scan::kIns).Ext(scan::kHome).Ext(scan::kRight).Paste("XY"), "aXYd", 3, 0},
      {"a paste overwrites past the end", -5, "abc",
       Strokes().Ext(scan::kIns).Ext(scan::kHome).Ext(scan::kRight).Paste("WXYZ"), "aWXYZ", 5, 0},
      {"a paste overwriting past the field is refused", -5, "abc",
       Strokes().Ext(scan::kIns).Ext(scan::kEnd).Ext(scan::kLeft).Paste("XYZW"), "abc", 2, 1},
      {"a paste no field takes is refused", -10, "ab", Strokes().Paste(std::nullopt), "ab", 2, 1},
      {"an empty paste changes nothing", -10, "ab", Strokes().Paste(""), "ab", 2, 0},
      {"pastes in a row", 10, "", Strokes().Paste("ab").Paste("cd"), "abcd", 4, 0},
      {"a paste ends the blank state", 10, "",
       Strokes().Paste("a").Ch(keys::kBackspace).Ext(scan::kHome), "", 0, 0},
      {"a character CP437 lacks is refused", -10, "ab", Strokes().Press(Key::Foreign()).Type("c"),
       "abc", 3, 1},
      {"other keys are refused", -10, "ab",
       Strokes().Ch('\t').Ext(scan::kUp).Ext(scan::kPgDn).Ext(scan::kF1).Ext(scan::kAltD), "ab", 2,
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int w = std::abs(c.width);
    // Assigning into the same object keeps console attached to it while dropping the keys, screen
    // and tones of the previous run.
    machine = ScriptedMachine();
    Script(c.strokes);
    RunToWait(5, 10, c.width, "", c.value);
    // The padding count is unsigned, so a case's text must never be longer than its field.
    const std::string shown = c.text + std::string(w - c.text.size(), ' ');
    // The case texts are CP437 bytes, such as 0xE9, but the machine reports its screen as UTF-8.
    EXPECT_EQ(machine.Text(5, 10, w), Cp437ToUtf8(shown));
    EXPECT_EQ(machine.Video().cursorColumn - 10, c.cursor);
    EXPECT_EQ(ToneSignals(), c.tones);

    // The first run was broken off by the exception, so the same script is played again from a
    // fresh start, this time with Enter at its end.
    machine = ScriptedMachine();
    Script(c.strokes);
    machine.Press(Key::Char(keys::kEnter));
    // The result comes without the field's padding but keeps blanks that belong to the text, as in
    // "one two ".
    EXPECT_EQ(EditField(console, 5, 10, c.width, {14, 1}, "", c.value), c.text);
  }
}

// Column 0 asks for centring. Prompt 31, gap 1, arrow 1, field 8 and arrow 1 make 42 columns; the
// other 38 of 80 split into 19 on each side, so the prompt starts at column 20.
TEST_F(EditFieldTest, EditField_CentresPromptAndField) {
  const std::string prompt = "Save as Configuration Filename:";
  // The columns below are worked out from this length.
  ASSERT_EQ(prompt.size(), 31u);
  machine.Keys("QM");
  RunToWait(12, 0, 8, prompt, "");
  EXPECT_EQ(machine.Text(12, 20, 31), prompt);
  EXPECT_EQ(machine.Text(12, 51, 11), " ►QM      ◄");
  // The field starts at column 53, and two characters have been typed.
  EXPECT_EQ(machine.Video().cursorColumn, 55);
  // Prompt, arrows and text are all in the editor's colours.
  EXPECT_EQ(machine.Video().At(12, 20).attr, 0x1E);
  // Background 1 is the high half of the attribute and foreground 14 the low half, giving 0x1E.
  EXPECT_EQ(machine.Video().At(12, 52).attr, 0x1E);
  EXPECT_EQ(machine.Video().At(12, 53).attr, 0x1E);
  EXPECT_EQ(machine.Video().At(12, 51).attr, 0x07);  // the cell between is left alone
}

TEST_F(EditFieldTest, EditField_CursorShapeFollowsInsertMode) {
  RunToWait(3, 5, 6, "Name", "");
  EXPECT_EQ(machine.Video().cursorShape, CursorShape::Underline);
  EXPECT_EQ(machine.Video().cursorRow, 3);
  // The prompt takes columns 5 to 8, the gap 9 and the arrow 10.
  EXPECT_EQ(machine.Video().cursorColumn, 11);
  // The machine is not renewed here: the new key joins the used-up script, and a second editor
  // reads it.
  machine.Press(Key::Extended(scan::kIns));
  RunToWait(3, 5, 6, "Name", "");
  EXPECT_EQ(machine.Video().cursorShape, CursorShape::Block);
  machine.Press(Key::Extended(scan::kIns)).Keys("x\r");
  EXPECT_EQ(EditField(console, 3, 5, 6, {14, 1}, "Name", ""), "x");
  EXPECT_EQ(machine.Video().cursorShape, CursorShape::Hidden);
  // The editor's colours are still set on the console after it returns.
  EXPECT_EQ(console.fg(), 14);
  EXPECT_EQ(console.bg(), 1);
}

TEST_F(EditFieldTest, EditField_CursorStopsAtTheLastColumn) {
  // The field covers columns 76 to 80, so the cursor behind its fifth character would be at 81,
  // off the screen; it is held at 80.
  RunToWait(1, 76, -5, "", "abcde");
  EXPECT_EQ(machine.Text(1, 75, 6), "►abcde");
  EXPECT_EQ(machine.Video().cursorColumn, 80);
}

TEST_F(EditFieldTest, EditField_EscThenEnterReturnsEmpty) {
  machine.Keys("\x1b\r");
  // Enter after Esc gives the empty text, not the "12" the field opened with.
  EXPECT_EQ(EditField(console, 5, 10, -8, {14, 1}, "Copies", "12"), "");
  EXPECT_EQ(machine.Text(5, 17, 10), "►        ◄");
}

}  // namespace
}  // namespace quillmark
