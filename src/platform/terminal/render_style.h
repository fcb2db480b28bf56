#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/terminal/terminfo.h"

namespace quillmark {

// How the terminal is drawn on, beyond the page itself.
struct RenderStyle {
  // The locale is not UTF-8: only ASCII bytes are sent, the lines and the other CP437
  // shapes in the terminal's line-drawing set (see GlyphsFor).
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

// Which character set a glyph is sent in: the line-drawing set switched on by smacs, the
// terminal's text set, or either (a blank is a blank in both).
enum class Charset { Either, Text, LineDrawing };

struct Glyph {
  std::string bytes;
  Charset charset = Charset::Either;
  // Shows nothing but its background: an erase draws the same.
  bool blank() const { return bytes == " "; }
};

// How each CP437 character is sent: as UTF-8, or, in a locale that is not UTF-8, through the
// terminal's line-drawing set where its entry has the shape (single and double lines alike
// as its single lines, shades, blocks, arrows...) and as AsciiGlyph where it has not.
std::array<Glyph, 256> GlyphsFor(const RenderStyle& style, const TerminalCapabilities& terminal);

}  // namespace quillmark
