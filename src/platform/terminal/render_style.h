#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace quillmark {

// How the terminal is drawn on, beyond the page itself.
struct RenderStyle {
  // The locale is not UTF-8: every cell is sent as an ASCII byte (see AsciiGlyph).
  bool ascii = false;
  // NO_COLOR is set: the terminal's own colours, reverse video where the background is the
  // brighter colour (highlights), bold for the bright foregrounds.
  bool noColour = false;
  friend bool operator==(const RenderStyle&, const RenderStyle&) = default;
};

// The style the environment asks for. The locale is the first of LC_ALL, LC_CTYPE and LANG
// that is set; one that names no UTF-8 codeset ("C", "en_US.ISO-8859-1") draws in ASCII. With
// none set the terminal is taken to be UTF-8, as every terminal today is. NO_COLOR counts when
// it holds anything (https://no-color.org).
RenderStyle RenderStyleOf(const std::vector<std::string>& environment);

// The ASCII byte that stands for a CP437 character on a terminal that cannot show it: the
// printable ASCII characters themselves, "-", "=", "|" and "+" for the single and double
// lines, "#" for the shades and blocks, "<", ">", "^", "v" for the arrows and triangles, a
// blank for 0 and 255, "?" for everything else.
char AsciiGlyph(std::uint8_t ch);

}  // namespace quillmark
