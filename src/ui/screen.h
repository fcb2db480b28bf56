#pragma once
#include <cstdint>
#include <string_view>

#include "ui/colours.h"
#include "ui/console.h"
#include "ui/geometry.h"

namespace quillmark {

// Sets the console colour to `colours` and prints text at `cell`; column 0 centres the text on
// column 40. Returns the column the text starts in. Throws Failure 5 for a colour out of range.
int PrintAt(Console& console, Position cell, Colours colours, std::string_view text);

// Writes text with one attribute straight into the page from (row, column) on, continuing on
// the next row past column 80. Leaves the console colour, position and cursor alone.
void VideoWrite(Console& console, std::string_view text, int row, int column,
                std::uint8_t attribute);

// The attribute VideoWrite callers build from a colour pair (fg 0-15).
constexpr std::uint8_t WindowAttribute(Colours colours) {
  return static_cast<std::uint8_t>((colours.bg & 7) * 16 + colours.fg);
}

// The three-tone signal that answers a refused key.
void ErrorTone(Console& console);

}  // namespace quillmark
