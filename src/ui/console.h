#pragma once
#include <string_view>

#include "platform/machine/machine.h"

namespace quillmark {

// The screen-printing service over the machine: a current colour and a current print
// position, as the toolkit's text output leaves them.
class Console {
 public:
  explicit Console(Machine& machine) : machine_(machine) {}

  Machine& machine() { return machine_; }
  VideoPage& page() { return machine_.Video(); }

  // Foreground 0-31 (16-31 blink) on background 0-15; throws Failure 5 outside those ranges.
  void SetColour(int fg, int bg);
  int fg() const { return fg_; }
  int bg() const { return bg_; }
  // The attribute byte of the current colour.
  std::uint8_t Attribute() const;

  void Locate(int row, int column);
  int row() const { return row_; }
  int column() const { return column_; }

  // Prints at the print position in the current colour and moves the position past the text;
  // text that reaches column 80 continues on the next row. Characters that fall outside the
  // page are not shown.
  void Print(std::string_view text);

  // Fills the whole page with blanks in the current colour; the position goes to (1, 1).
  void Cls();

  // The text cursor: shown at the print position with the shape that a start scan line gives
  // (a low start is a block, a high one an underline), or hidden.
  void ShowCursor(int startLine);
  void HideCursor();

 private:
  Machine& machine_;
  int fg_ = 7;
  int bg_ = 0;
  int row_ = 1;
  int column_ = 1;
};

}  // namespace quillmark
