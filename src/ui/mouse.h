#pragma once
#include "ui/console.h"

namespace quillmark {

// The mouse driver with the four registers in and out.
MouseRegisters MouseCall(Console& console, MouseRegisters registers);

// Resets the driver: whether it answers.
bool MouseDetect(Console& console);
void MouseShow(Console& console);
void MouseHide(Console& console);

struct MouseReading {
  int column = 0;  // 0-based cell
  int row = 0;
  bool down = false;  // left or right button held
};

// Shows the pointer first when a mouse is present, then reads position and buttons.
MouseReading MouseStatus(Console& console, bool mousePresent);

// Puts the pointer on the 1-based cell (row, column).
void MouseMoveTo(Console& console, int row, int column);

}  // namespace quillmark
