#pragma once
#include "ui/console.h"

namespace quillmark {

// The configuration editor's background: rows first to last filled with the shade character
// 176 in white on black, which stays the console colour.
void ShadeRows(Console& console, int first, int last);

// Row 25 as the configuration editor shows it: shaded, with the program's banner centred.
void DrawBannerRow(Console& console);

// Clears the editor's hint area, rows 20-23, back to the shaded background.
void ClearHintRows(Console& console);

}  // namespace quillmark
