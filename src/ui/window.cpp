#include "ui/window.h"

#include <string>

#include "platform/text/characters.h"
#include "ui/screen.h"

namespace quillmark {
namespace {

struct Frame {
  char topLeft, topRight, bottomLeft, bottomRight, side, edge;
};
constexpr Frame kFrames[] = {
    {'\xC9', '\xBB', '\xC8', '\xBC', '\xBA', '\xCD'},  // 1 ╔╗╚╝║═
    {'\xD5', '\xB8', '\xD4', '\xBE', '\xB3', '\xCD'},  // 2 ╒╕╘╛│═
    {'\xD6', '\xB7', '\xD3', '\xBD', '\xBA', '\xC4'},  // 3 ╓╖╙╜║─
    {'\xDA', '\xBF', '\xC0', '\xD9', '\xB3', '\xC4'},  // 4 ┌┐└┘│─
};

struct Divider {
  char line, firstEnd, secondEnd;
};
constexpr Divider kDividers[] = {
    {'\xCD', '\xCC', '\xB9'},  // 1 ═ ╠ ╣
    {'\xCD', '\xC6', '\xB5'},  // 2 ═ ╞ ╡
    {'\xC4', '\xC7', '\xB6'},  // 3 ─ ╟ ╢
    {'\xC4', '\xC3', '\xB4'},  // 4 ─ ├ ┤
    {'\xBA', '\xCB', '\xCA'},  // 5 ║ ╦ ╩
    {'\xBA', '\xD2', '\xD0'},  // 6 ║ ╥ ╨
    {'\xB3', '\xD1', '\xCF'},  // 7 │ ╤ ╧
    {'\xB3', '\xC2', '\xC1'},  // 8 │ ┬ ┴
};

}  // namespace

void DrawWindow(Console& console, int top, int left, int bottom, int right, int style, int fg,
                int bg, std::string_view title) {
  const std::uint8_t attr = WindowAttribute(fg, bg);
  const int inner = right - left - 1;
  if (style < 1 || style > 8) {
    for (int row = top; row <= bottom; ++row) {
      VideoWrite(console, Repeat(right - left + 1, ' '), row, left, attr);
    }
    return;
  }
  const bool shadow = style > 4;
  const Frame& f = kFrames[(shadow ? style - 4 : style) - 1];
  if (shadow) {
    for (int row = top + 1; row <= bottom; ++row) VideoWrite(console, " ", row, left - 1, 0);
    VideoWrite(console, Repeat(right - left, ' '), bottom + 1, left - 1, 0);
  }
  VideoWrite(console, f.topLeft + Repeat(inner, f.edge) + f.topRight, top, left, attr);
  for (int row = top + 1; row <= bottom - 1; ++row) {
    VideoWrite(console, f.side + Repeat(inner, ' ') + f.side, row, left, attr);
  }
  VideoWrite(console, f.bottomLeft + Repeat(inner, f.edge) + f.bottomRight, bottom, left, attr);
  if (!title.empty()) VideoWrite(console, title, top, left + 3, attr);
}

void DrawDivider(Console& console, int row1, int column1, int row2, int column2, int style, int fg,
                 int bg) {
  if (style < 1 || style > 8) return;
  const std::uint8_t attr = WindowAttribute(fg, bg);
  const Divider& d = kDividers[style - 1];
  if (style <= 4) {
    VideoWrite(console, Repeat(column2 - column1, d.line), row1, column1, attr);
  } else {
    for (int row = row1 + 1; row <= row2 - 1; ++row) {
      VideoWrite(console, std::string(1, d.line), row, column1, attr);
    }
  }
  VideoWrite(console, std::string(1, d.firstEnd), row1, column1, attr);
  VideoWrite(console, std::string(1, d.secondEnd), row2, column2, attr);
}

}  // namespace quillmark
