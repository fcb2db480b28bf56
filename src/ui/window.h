#pragma once
#include <string_view>

#include "ui/colours.h"
#include "ui/console.h"
#include "ui/geometry.h"

namespace quillmark {

// The four line sets of a window frame, named by their horizontal and vertical lines:
// ╔═╗║ Double, ╒═╕│ DoubleHorizontal, ╓─╖║ DoubleVertical, ┌─┐│ Single. None draws no frame.
enum class FrameStyle { None, Double, DoubleHorizontal, DoubleVertical, Single };

// A black shadow one column left of the window and one row below it, or none.
enum class Shadow { None, BelowLeft };

struct Frame {
  FrameStyle style = FrameStyle::None;
  Shadow shadow = Shadow::None;
};

// Fills the rectangle with blanks in colours and draws its frame, the title set into the top
// border at left + 3. A window with FrameStyle::None is only filled: no shadow, no title.
void DrawWindow(Console& console, Rect window, Frame frame, Colours colours,
                std::string_view title);

enum class Orientation { Horizontal, Vertical };

// A line across a window framed in `style` whose ends join the frame: horizontal from
// (top, left) along the row, or vertical from (top, left) down the column, with its second
// end at (bottom, right). FrameStyle::None draws nothing.
void DrawDivider(Console& console, Rect ends, FrameStyle style, Orientation orientation,
                 Colours colours);

}  // namespace quillmark
