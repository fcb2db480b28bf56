#include "platform/terminal/render_style.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include "platform/machine/environment.h"

namespace quillmark {
namespace {

bool NamesUtf8(std::string locale) {
  std::string lower;
  for (const char c : locale) {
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

}  // namespace

RenderStyle RenderStyleOf(const std::vector<std::string>& environment) {
  RenderStyle style;
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const std::optional<std::string> locale = EnvironmentValue(environment, name);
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
  const auto range =
      std::find_if(std::begin(kGlyphs), std::end(kGlyphs),
                   [ch](const GlyphRange& r) { return ch >= r.first && ch <= r.last; });
  return range == std::end(kGlyphs) ? '?' : range->ascii;
}

}  // namespace quillmark
