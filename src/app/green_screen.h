#pragma once

#include "ui/console.h"

namespace quillmark {

// Start-up's first touch of the screen: the text cursor off and the page cleared in the
// colours in force when the program starts.
void ClearStartScreen(Console& console);

// The green main screen start-up paints before the main loop: the whole page filled green by
// a frameless window, then the current colour set to white on green and the screen cleared.
void PaintGreenScreen(Console& console);

}  // namespace quillmark
