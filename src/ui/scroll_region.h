#pragma once
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "ui/console.h"
#include "ui/geometry.h"
#include "ui/screen.h"

namespace quillmark {

// The BIOS scroll of a screen rectangle: up by `lines` for direction 1, down for direction -1;
// any other direction does nothing. The freed line takes the attribute found at the cell above
// and left of the rectangle, and `text` is written into it from the rectangle's left column in
// that attribute. As the BIOS does, 0 lines or more lines than the rectangle holds blank it
// all, and edges beyond the screen are cut back to it.
//
// Defined here in full so that the pick list of the screen toolkit can scroll with it without
// the toolkit's library depending on this one.
inline void ScrollRegion(Console& console, Rect region, int lines, int direction,
                         std::string_view text) {
  if (direction != 1 && direction != -1) return;
  constexpr int kColumns = VideoPage::kColumns;
  const auto [top, left, bottom, right] = region;
  auto& cells = console.page().cells();
  // 0-based edges, as the BIOS takes them.
  const int t = std::max(top - 1, 0), l = std::max(left - 1, 0);
  const int b = std::min(bottom - 1, VideoPage::kRows - 1), r = std::min(right - 1, kColumns - 1);
  if (t > b || l > r) return;

  const int corner = (top - 2) * kColumns + (left - 2);
  const std::uint8_t attr =
      corner >= 0 && corner < VideoPage::kCells ? cells[corner].attr : std::uint8_t{0x07};
  const int height = b - t + 1;
  const int shift = lines <= 0 || lines >= height ? height : lines;

  // Scrolling up reads rows below the one written, scrolling down rows above it.
  for (int i = 0; i < height; ++i) {
    const int row = direction == 1 ? t + i : b - i;
    const int from = row + direction * shift;
    for (int column = l; column <= r; ++column) {
      const bool moved = i < height - shift;
      cells[row * kColumns + column] = moved ? cells[from * kColumns + column] : Cell{' ', attr};
    }
  }

  VideoWrite(console, text, (direction == 1 ? b : t) + 1, l + 1, attr);
}

}  // namespace quillmark
