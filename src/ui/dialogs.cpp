/*
 * Draws small prompts on the text console and holds the caller until each is answered. Two take
 * keys only; the OK box and the port chooser draw, wait for a key or press, test where the press
 * fell, and go round again on a miss. Their waits keep the last reading in the caller's
 * DialogState. Mouse cells count from 0 and screen cells from 1, so a hit test against the box
 * corner means the cell one down and right.
 */
#include "ui/dialogs.h"

#include <utility>

#include "platform/text/cp437.h"
#include "ui/screen.h"
#include "ui/wait_for_key.h"

namespace quillmark {
namespace {

constexpr double kScrollPause = 0.1;  // seconds between two steps of a turning message
constexpr int kThinCursor = 7;        // the cursor between the brackets: scan line 7 only

// centre - length / 2, rounded to the nearest column with halves going to the even one.
int CentredStart(int centre, int length) {
  // Doubling keeps the half exact in integers: centre 40 and length 5 give 75, so 37.5 becomes 38,
  // while length 7 gives 73, so 36.5 becomes 36.
  const int twice = 2 * centre - length;
  if (twice % 2 == 0) return twice / 2;
  const int below = (twice - 1) / 2;
  return below % 2 == 0 ? below : below + 1;
}

// Waits a tenth of a second by the clock, or less when the clock passes midnight. Returns
// true when a key ends the wait early; the key is consumed.
bool PauseForKey(Console& console) {
  return !WaitForKeyUntil(console, console.machine().Timer() + kScrollPause).IsNone();
}

// Polls keyboard and mouse until a key arrives (returned) or a button is down (None).
Key WaitForKeyOrPress(Console& console, DialogState& state, bool mousePresent) {
  // A press already recorded counts at once, without a new reading, so callers clear mouse.down
  // when they want a fresh one.
  if (state.mouse.down) return Key::None();
  return WaitForKey(console, [&] {
    state.mouse = MouseStatus(console, mousePresent);
    return !state.mouse.down;
  });
}

// Needs a screen background of at least 1 and a foreground of at most 15, since SetColour throws
// for the swapped and shifted colours otherwise.
void DrawOkBox(Console& console, const DialogState& state, Colours screen) {
  const auto [fg, bg] = screen;
  PrintAt(console, {state.row, state.column}, {fg + 1, bg - 1},
          "\xC9\xCD\xCD\xCD\xCD\xBB");                                        // ╔════╗
  PrintAt(console, {state.row + 1, state.column}, {fg + 1, bg - 1}, "\xBA");  // ║
  console.SetColour(bg - 1, fg);
  console.Print(" OK ");
  console.SetColour(fg + 1, bg - 1);
  console.Print("\xBA");
  PrintAt(console, {state.row + 2, state.column}, {fg + 1, bg - 1},
          "\xC8\xCD\xCD\xCD\xCD\xBC");  // ╚════╝
  console.SetColour(fg + 1, bg);
}

void DrawPortChooser(Console& console, const DialogState& state) {
  using namespace colours;
  // Attribute() keeps three background bits, so light red 12 shows as red 4, and foreground 31
  // becomes white with the blink bit.
  constexpr int kFrameFg = kYellow, kFrameBg = kRed, kNumberFg = kWhite + kBlink,
                kNumberBg = kLightRed;
  const int r = state.row, c = state.column;
  PrintAt(console, {r, c}, {kFrameFg, kFrameBg}, "\xD5\xCD\xCD\xCD\xCD\xD1");  // ╒════╤
  for (const auto& [row, number] : {std::pair{r + 1, " 1 "}, std::pair{r + 3, " 2 "}}) {
    PrintAt(console, {row, c}, {kFrameFg, kFrameBg}, "\xB3");  // │
    console.SetColour(kNumberFg, kNumberBg);
    console.Print(number);
    console.SetColour(kFrameFg, kFrameBg);
    console.Print(" \xB3");
  }
  PrintAt(console, {r + 2, c}, {kFrameFg, kFrameBg}, "\xC6 or \xB5");              // ╞ or ╡
  PrintAt(console, {r + 4, c}, {kFrameFg, kFrameBg}, "\xC6\xCD\xCD\xCD\xCD\xBE");  // ╞════╛
}

}  // namespace

void ScrollingPrompt(Console& console, int row, int centreColumn, Colours colours,
                     const std::string& text) {
  const int length = static_cast<int>(text.size());
  if (centreColumn == 0) centreColumn = 40;
  const int start = CentredStart(centreColumn, length);
  int k = 0;
  do {
    if (++k > length) k = 1;
    // The text starts at its k-th character and wraps round: ABCD shows as ABCD, BCDA, CDAB, DABC,
    // then ABCD again.
    PrintAt(console, {row, start}, colours, text.substr(k - 1) + text.substr(0, k - 1));
  } while (!PauseForKey(console));
}

std::string KeyPrompt(Console& console, int row, int column, Colours colours,
                      const std::string& prompt) {
  console.SetColour(colours.fg, colours.bg);
  const std::string question = prompt + " [ ]";
  const int length = static_cast<int>(question.size());
  if (column == 0) column = CentredStart(40, length);
  for (;;) {
    VideoWrite(console, question, row, column, WindowAttribute(colours));
    // The blank between the brackets: a 10-character prompt makes 14 cells from column 33, so the
    // cursor goes to 45. ShowCursor copies the print position, so Locate comes first.
    console.Locate(row, column + length - 2);
    console.ShowCursor(kThinCursor);
    const Key key = WaitForKey(console);
    const std::string text = key.Text();
    const auto first = static_cast<unsigned char>(text[0]);
    // Space, Enter and Esc fall below 33, so no key cancels the question.
    if (first >= 33 && first <= 126) {
      console.Print(text);
      console.HideCursor();
      return text;
    }
    ErrorTone(console);
  }
}

void OkBox(Console& console, DialogState& state, Colours screen, bool mousePresent) {
  state.keyText.clear();
  for (;;) {
    DrawOkBox(console, state, screen);
    MouseMoveTo(console, state.row + 1, state.column + 1);
    if (!WaitForKeyOrPress(console, state, mousePresent).IsNone()) break;
    // With the corner at column 10, " OK " fills screen columns 11 to 14, which the mouse reports
    // as 10 to 13.
    const bool onOk = state.mouse.row == state.row && state.mouse.column >= state.column &&
                      state.mouse.column <= state.column + 3;
    if (onOk) break;
    // Without this the next wait would return the same missed press at once, for ever.
    state.mouse.down = false;
  }
  MouseHide(console);
}

std::string PortChooser(Console& console, DialogState& state, bool mousePresent) {
  state.keyText.clear();
  state.mouse.down = false;
  for (;;) {
    DrawPortChooser(console, state);
    MouseMoveTo(console, state.row + 1, state.column + 1);
    const Key key = WaitForKeyOrPress(console, state, mousePresent);
    if (!key.IsNone()) {
      // Any key is an answer here, not just 1 or 2, so the caller must check it.
      state.keyText = UpperCase(key.Text());
      return state.keyText;
    }
    const bool onNumbers =
        state.mouse.column >= state.column && state.mouse.column <= state.column + 2;
    if (onNumbers && state.mouse.row == state.row) {
      state.keyText = "1";
      return state.keyText;
    }
    if (onNumbers && state.mouse.row == state.row + 2) {
      state.keyText = "2";
      return state.keyText;
    }
    state.keyText.clear();
    state.mouse.down = false;
  }
}

}  // namespace quillmark
