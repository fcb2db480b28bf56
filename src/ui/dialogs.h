#pragma once
#include <string>

#include "ui/colours.h"
#include "ui/console.h"
#include "ui/mouse.h"

namespace quillmark {

// What the OK box and the port chooser share with the rest of the program: where the next box
// goes (1-based top-left corner), the key text the port chooser answers in, and the last
// mouse reading. The main loop clears mouse.down at the start of every pass; the OK box takes
// it as it finds it.
struct DialogState {
  int row = 1;
  int column = 1;
  std::string keyText;
  MouseReading mouse;
};

// Shows text on row, turning leftwards through its own field one character every tenth of a
// second, until a key is pressed; the key is consumed. Centre column 0 means 40.
void ScrollingPrompt(Console& console, int row, int centreColumn, Colours colours,
                     const std::string& text);

// Asks the question prompt + " [ ]" at (row, column) (column 0 centres it) and waits for one
// key with a code of 33-126, refusing every other with the error tone. Returns the key as
// typed.
std::string KeyPrompt(Console& console, int row, int column, Colours colours,
                      const std::string& prompt);

// The " OK " box at state.row, state.column in the screen colours; returns after a key or a
// click on " OK ". Leaves the console colour at the screen's foreground + 1 on its background.
void OkBox(Console& console, DialogState& state, Colours screen, bool mousePresent);

// The box offering printer port " 1 " or " 2 " at state.row, state.column. Returns "1" or "2"
// for a click on a number, otherwise the typed key upper-cased; the answer is also left in
// state.keyText.
std::string PortChooser(Console& console, DialogState& state, bool mousePresent);

}  // namespace quillmark
