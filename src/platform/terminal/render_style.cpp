/*
 * Chooses from the environment between UTF-8 and ASCII drawing, with or without colour, and builds
 * a table of the bytes sent for each of the 256 CP437 codes. RenderStyleOf gives the style that
 * GlyphsFor takes; in ASCII each code goes through EightBitGlyph, which tries the terminal's
 * line-drawing set and falls back on AsciiGlyph. Nothing is kept between calls, so a changed
 * environment or terminal needs a new table.
 */
#include "platform/terminal/render_style.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include "platform/machine/environment.h"
#include "platform/text/cp437.h"

namespace quillmark {
namespace {

bool NamesUtf8(std::string locale) {
  std::string lower;
  for (const char c : locale) {
    // Dashes are dropped and case is folded, so en_US.UTF-8 and en_US.utf8 both end in utf8 and
    // match.
    if (c != '-') lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return lower.find("utf8") != std::string::npos;
}

struct GlyphRange {
  std::uint8_t first;
  std::uint8_t last;
  char ascii;
};
// The box-drawing block 0xB3-0xDA is "+" but for its straight lines.
constexpr GlyphRange kGlyphs[] = {
    {0xB3, 0xB3, '|'}, {0xBA, 0xBA, '|'}, {0xC4, 0xC4, '-'}, {0xCD, 0xCD, '='}, {0xB4, 0xDA, '+'},
    {0xB0, 0xB2, '#'}, {0xDB, 0xDF, '#'}, {0x10, 0x10, '>'}, {0x11, 0x11, '<'}, {0x1A, 0x1A, '>'},
    {0x1B, 0x1B, '<'}, {0x18, 0x18, '^'}, {0x1E, 0x1E, '^'}, {0x19, 0x19, 'v'}, {0x1F, 0x1F, 'v'},
    {0x00, 0x00, ' '}, {0xFF, 0xFF, ' '},
};

// The VT100 line-drawing name (as terminfo's acsc spells it) of each CP437 shape that has one.
struct LineDrawingRange {
  std::uint8_t first;
  std::uint8_t last;
  char name;
};
constexpr LineDrawingRange kLineDrawing[] = {
    {0xB3, 0xB3, 'x'}, {0xBA, 0xBA, 'x'}, {0xC4, 0xC4, 'q'}, {0xCD, 0xCD, 'q'},  // lines
    {0xB4, 0xB6, 'u'}, {0xB9, 0xB9, 'u'}, {0xC3, 0xC3, 't'}, {0xC6, 0xC7, 't'},  // side tees
    {0xCC, 0xCC, 't'}, {0xC1, 0xC1, 'v'}, {0xCA, 0xCA, 'v'}, {0xCF, 0xD0, 'v'},  // bottom tees
    {0xC2, 0xC2, 'w'}, {0xCB, 0xCB, 'w'}, {0xD1, 0xD2, 'w'},                     // top tees
    {0xC5, 0xC5, 'n'}, {0xCE, 0xCE, 'n'}, {0xD7, 0xD8, 'n'},                     // crossings
    {0xDA, 0xDA, 'l'}, {0xC9, 0xC9, 'l'}, {0xD5, 0xD6, 'l'},                     // top left
    {0xBF, 0xBF, 'k'}, {0xB7, 0xB8, 'k'}, {0xBB, 0xBB, 'k'},                     // top right
    {0xC0, 0xC0, 'm'}, {0xC8, 0xC8, 'm'}, {0xD3, 0xD4, 'm'},                     // bottom left
    {0xD9, 0xD9, 'j'}, {0xBC, 0xBE, 'j'},                                        // bottom right
    {0xB0, 0xB2, 'a'}, {0xDB, 0xDF, '0'},                                        // shades, blocks
    {0x10, 0x10, '+'}, {0x1A, 0x1A, '+'}, {0x11, 0x11, ','}, {0x1B, 0x1B, ','},  // arrows
    {0x18, 0x18, '-'}, {0x1E, 0x1E, '-'}, {0x19, 0x19, '.'}, {0x1F, 0x1F, '.'},
    {0x04, 0x04, '`'}, {0xF8, 0xF8, 'f'}, {0xF1, 0xF1, 'g'}, {0xF9, 0xFA, '~'},  // signs
    {0xF3, 0xF3, 'y'}, {0xF2, 0xF2, 'z'}, {0xE3, 0xE3, '{'}, {0x9C, 0x9C, '}'},
};

// The byte the terminal's acsc sends for a CP437 shape, when it has the shape.
std::optional<char> LineDrawingByte(std::uint8_t ch, const std::string& acsc) {
  const auto range =
      std::find_if(std::begin(kLineDrawing), std::end(kLineDrawing),
                   [ch](const LineDrawingRange& r) { return ch >= r.first && ch <= r.last; });
  if (range == std::end(kLineDrawing)) return std::nullopt;
  // The string is read as pairs, name then byte: in "xyqz" the name q at index 2 gives z. The
  // bound i + 1 leaves out an unpaired last character.
  for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
    if (acsc[i] == range->name) return acsc[i + 1];
  }
  return std::nullopt;
}

Glyph EightBitGlyph(std::uint8_t ch, const TerminalCapabilities& terminal) {
  const char ascii = AsciiGlyph(ch);
  // 0x00, 0x20 and 0xFF leave here, so a blank never asks for a switch of character set.
  if (ascii == ' ') return {" ", Charset::Either};
  const bool lineDrawing = !terminal.lineDrawingOn.empty() && !terminal.lineDrawingOff.empty();
  // The printable ASCII characters are themselves; only the shapes go through the set.
  if (lineDrawing && (ch < 0x20 || ch >= 0x7F)) {
    if (const std::optional<char> byte = LineDrawingByte(ch, terminal.lineDrawing)) {
      return {std::string(1, *byte), Charset::LineDrawing};
    }
  }
  // Where a line-drawing set exists the fallback must be sent in the text set, since a letter such
  // as q would show as a line in the other.
  return {std::string(1, ascii), lineDrawing ? Charset::Text : Charset::Either};
}

}  // namespace

RenderStyle RenderStyleOf(const std::vector<std::string>& environment) {
  RenderStyle style;
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const std::optional<std::string> locale = EnvironmentValue(environment, name);
    // An empty variable counts as unset. The first that holds anything settles the matter:
    // LC_ALL=C with LANG=en_US.UTF-8 gives ASCII.
    if (!locale || locale->empty()) continue;
    style.ascii = !NamesUtf8(*locale);
    break;
  }
  const std::optional<std::string> noColour = EnvironmentValue(environment, "NO_COLOR");
  style.noColour = noColour && !noColour->empty();
  return style;
}

char AsciiGlyph(std::uint8_t ch) {
  if (ch >= 0x20 && ch < 0x7F) return static_cast<char>(ch);
  // The first match wins, so the entries for 0xBA, 0xC4 and 0xCD must stay ahead of the wide
  // 0xB4-0xDA: 0xCD gives '=', 0xC9 gives '+'.
  const auto range =
      std::find_if(std::begin(kGlyphs), std::end(kGlyphs),
                   [ch](const GlyphRange& r) { return ch >= r.first && ch <= r.last; });
  return range == std::end(kGlyphs) ? '?' : range->ascii;
}

std::array<Glyph, 256> GlyphsFor(const RenderStyle& style, const TerminalCapabilities& terminal) {
  std::array<Glyph, 256> glyphs;
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and never end the loop.
  for (int ch = 0; ch < 256; ++ch) {
    const auto byte = static_cast<std::uint8_t>(ch);
    glyphs[ch] = style.ascii ? EightBitGlyph(byte, terminal)
                             : Glyph{std::string(Cp437ToUtf8(byte)), Charset::Either};
  }
  return glyphs;
}

}  // namespace quillmark
