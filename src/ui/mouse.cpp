/*
 * Each helper puts a function number in the first register and reaches the driver through
 * MouseCall; no state is kept here.
 */
#include "ui/mouse.h"

namespace quillmark {

MouseRegisters MouseCall(Console& console, MouseRegisters registers) {
  return console.machine().MouseDriver(registers);
}

bool MouseDetect(Console& console) {
  return MouseCall(console, {0, 0, 0, 0}).ax == -1;
}

void MouseShow(Console& console) {
  MouseCall(console, {1, 0, 0, 0});
}

void MouseHide(Console& console) {
  MouseCall(console, {2, 0, 0, 0});
}

MouseReading MouseStatus(Console& console, bool mousePresent) {
  if (mousePresent) MouseShow(console);
  const MouseRegisters r = MouseCall(console, {3, 0, 0, 0});
  // The driver counts 8 units to a cell, so cx = 632 gives column 79; the mask 3 takes either
  // button.
  return {r.cx / 8, r.dx / 8, (r.bx & 3) != 0};
}

void MouseMoveTo(Console& console, int row, int column) {
  MouseCall(console, {4, 0, (column - 1) * 8, (row - 1) * 8});
}

}  // namespace quillmark
