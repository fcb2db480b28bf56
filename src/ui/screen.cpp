/*
 * Puts text on the screen by two routes, through the console's colour and position or straight
 * into the page's cells, and sounds the refusal tone.
 */
#include "ui/screen.h"

namespace quillmark {

int PrintAt(Console& console, Position cell, Colours colours, std::string_view text) {
  console.SetColour(colours.fg, colours.bg);
  // A centred text of 10 characters starts in column 35.
  const int column = cell.column == 0 ? 40 - static_cast<int>(text.size()) / 2 : cell.column;
  console.Locate(cell.row, column);
  console.Print(text);
  return column;
}

void VideoWrite(Console& console, std::string_view text, int row, int column,
                std::uint8_t attribute) {
  auto& cells = console.page().cells();
  int offset = (row - 1) * VideoPage::kColumns + (column - 1);
  for (char c : text) {
    if (offset >= 0 && offset < VideoPage::kCells) {
      cells[offset] = {static_cast<std::uint8_t>(c), attribute};
    }
    // Counted even for a skipped cell, so text that begins before the page keeps its place.
    ++offset;
  }
}

void ErrorTone(Console& console) {
  for (int frequency : {1000, 1500, 600}) console.machine().Tone(frequency, 1);
}

}  // namespace quillmark
