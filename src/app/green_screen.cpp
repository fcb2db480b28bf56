/*
 * Clears the page for start-up, first in the colours already set, then in green.
 */
#include "app/green_screen.h"

#include "ui/window.h"

namespace quillmark {

void ClearStartScreen(Console& console) {
  console.HideCursor();
  console.Cls();
}

void PaintGreenScreen(Console& console) {
  DrawWindow(console, {1, 1, 25, 80}, {FrameStyle::None}, {2, 2}, "");
  // Must precede Cls, which clears in the current colour.
  console.SetColour(15, 2);
  console.Cls();
}

}  // namespace quillmark
