/*
 * Draws window frames, shadows and dividers by writing line characters of code page 437 into the
 * video page through VideoWrite. DrawWindow and DrawDivider take their characters from one table
 * by frame style, so a divider given its window's style and colours joins the border. The window
 * has to be drawn before its dividers, because it fills its whole rectangle and would blank them.
 */
#include "ui/window.h"

#include <string>

#include "platform/text/characters.h"
#include "ui/screen.h"

namespace quillmark {
namespace {

struct FrameLines {
  char topLeft, topRight, bottomLeft, bottomRight, side, edge;
};

// The dividers that join each frame: across it between its sides, down it between its top and
// bottom edges.
struct DividerLines {
  char across, leftEnd, rightEnd;
  char down, topEnd, bottomEnd;
};

struct FrameChars {
  FrameLines frame;
  DividerLines divider;
};

// Indexed by FrameStyle - 1.
constexpr FrameChars kFrames[] = {
    // ╔╗╚╝║═, ═ ╠ ╣, ║ ╦ ╩
    {{'\xC9', '\xBB', '\xC8', '\xBC', '\xBA', '\xCD'},
     {'\xCD', '\xCC', '\xB9', '\xBA', '\xCB', '\xCA'}},
    // ╒╕╘╛│═, ═ ╞ ╡, │ ╤ ╧
    {{'\xD5', '\xB8', '\xD4', '\xBE', '\xB3', '\xCD'},
     {'\xCD', '\xC6', '\xB5', '\xB3', '\xD1', '\xCF'}},
    // ╓╖╙╜║─, ─ ╟ ╢, ║ ╥ ╨
    {{'\xD6', '\xB7', '\xD3', '\xBD', '\xBA', '\xC4'},
     {'\xC4', '\xC7', '\xB6', '\xBA', '\xD2', '\xD0'}},
    // ┌┐└┘│─, ─ ├ ┤, │ ┬ ┴
    {{'\xDA', '\xBF', '\xC0', '\xD9', '\xB3', '\xC4'},
     {'\xC4', '\xC3', '\xB4', '\xB3', '\xC2', '\xC1'}},
};

const FrameChars& CharsOf(FrameStyle style) {
  // The style must not be None, whose value 0 would index before the table; both callers return
  // early for it.
  return kFrames[static_cast<int>(style) - 1];
}

void DrawShadow(Console& console, Rect window) {
  for (int row = window.top + 1; row <= window.bottom; ++row) {
    VideoWrite(console, " ", row, window.left - 1, 0);
  }
  // Attribute 0 is black on black. For a window in columns 10 to 30 this strip is 20 blanks,
  // columns 9 to 28.
  VideoWrite(console, Repeat(window.right - window.left, ' '), window.bottom + 1, window.left - 1,
             0);
}

}  // namespace

void DrawWindow(Console& console, Rect window, Frame frame, Colours colours,
                std::string_view title) {
  const auto [top, left, bottom, right] = window;
  const std::uint8_t attr = WindowAttribute(colours);
  // The columns between the two sides: 19 for a window from column 10 to 30.
  const int inner = right - left - 1;
  if (frame.style == FrameStyle::None) {
    for (int row = top; row <= bottom; ++row) {
      VideoWrite(console, Repeat(right - left + 1, ' '), row, left, attr);
    }
    return;
  }
  if (frame.shadow == Shadow::BelowLeft) DrawShadow(console, window);
  const FrameLines& f = CharsOf(frame.style).frame;
  VideoWrite(console, f.topLeft + Repeat(inner, f.edge) + f.topRight, top, left, attr);
  for (int row = top + 1; row <= bottom - 1; ++row) {
    VideoWrite(console, f.side + Repeat(inner, ' ') + f.side, row, left, attr);
  }
  VideoWrite(console, f.bottomLeft + Repeat(inner, f.edge) + f.bottomRight, bottom, left, attr);
  // The title replaces characters of the top edge, so it has to be written after it.
  if (!title.empty()) VideoWrite(console, title, top, left + 3, attr);
}

void DrawDivider(Console& console, Rect ends, FrameStyle style, Orientation orientation,
                 Colours colours) {
  if (style == FrameStyle::None) return;
  const std::uint8_t attr = WindowAttribute(colours);
  const DividerLines& d = CharsOf(style).divider;
  const bool across = orientation == Orientation::Horizontal;
  if (across) {
    VideoWrite(console, Repeat(ends.right - ends.left, d.across), ends.top, ends.left, attr);
  } else {
    for (int row = ends.top + 1; row <= ends.bottom - 1; ++row) {
      VideoWrite(console, std::string(1, d.down), row, ends.left, attr);
    }
  }
  // The end pieces come last, as the horizontal run also covers the left end's cell. The second
  // piece goes to (bottom, right), so a vertical divider needs equal left and right, a horizontal
  // one equal top and bottom.
  VideoWrite(console, std::string(1, across ? d.leftEnd : d.topEnd), ends.top, ends.left, attr);
  VideoWrite(console, std::string(1, across ? d.rightEnd : d.bottomEnd), ends.bottom, ends.right,
             attr);
}

}  // namespace quillmark
