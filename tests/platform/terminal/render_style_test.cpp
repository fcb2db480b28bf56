#include "platform/terminal/render_style.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/machine/video_page.h"
#include "platform/terminal/renderer.h"

namespace quillmark {
namespace {

TEST(RenderStyleOf, TheFirstLocaleSetDecidesAndNoColorCountsWhenItHoldsAnything) {
  struct Case {
    const char* name;
    std::vector<std::string> environment;
    RenderStyle style;
  };
  const Case cases[] = {
      {"nothing set: a UTF-8 terminal", {}, {}},
      {"LANG=C", {"LANG=C"}, {.ascii = true}},
      {"a UTF-8 LANG", {"LANG=en_GB.UTF-8"}, {}},
      {"utf8 spelled small", {"LANG=de_DE.utf8"}, {}},
      {"Latin-1", {"LANG=en_US.ISO-8859-1"}, {.ascii = true}},
      {"LC_ALL before LANG", {"LANG=C", "LC_ALL=C.UTF-8"}, {}},
      {"LC_CTYPE before LANG", {"LANG=C.UTF-8", "LC_CTYPE=POSIX"}, {.ascii = true}},
      {"an empty LC_ALL is unset", {"LC_ALL=", "LANG=C"}, {.ascii = true}},
      {"NO_COLOR", {"NO_COLOR=1"}, {.noColour = true}},
      {"an empty NO_COLOR", {"NO_COLOR="}, {}},
      {"a name that only starts so", {"LANGUAGE=C", "NO_COLORS=1"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RenderStyleOf(c.environment), c.style);
  }
}

TEST(AsciiGlyph, LinesCornersShadesAndArrowsHaveTheirStandIns) {
  struct Case {
    std::uint8_t ch;
    char ascii;
  };
  const Case cases[] = {
      {'A', 'A'},  {' ', ' '},  {'~', '~'},  {0xC4, '-'}, {0xCD, '='}, {0xB3, '|'}, {0xBA, '|'},
      {0xDA, '+'}, {0xC9, '+'}, {0xB5, '+'}, {0xC6, '+'}, {0xC5, '+'}, {0xBF, '+'}, {0xB1, '#'},
      {0xDB, '#'}, {0xDD, '#'}, {0x10, '>'}, {0x11, '<'}, {0x18, '^'}, {0x19, 'v'}, {0x00, ' '},
      {0xFF, ' '}, {0x82, '?'}, {0x03, '?'}, {0x7F, '?'}, {0xE1, '?'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ch));
    EXPECT_EQ(AsciiGlyph(c.ch), c.ascii);
  }
}

// Where the locale is not UTF-8 the shapes go through the terminal's line-drawing set as far
// as its acsc has them, double lines as its single ones, the rest as their ASCII stand-ins.
TEST(GlyphsFor, TheLineDrawingSetAsFarAsTheTerminalHasIt) {
  TerminalCapabilities xterm;
  xterm.lineDrawing = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  xterm.lineDrawingOn = "\x1b(0";
  xterm.lineDrawingOff = "\x1b(B";
  TerminalCapabilities screen = xterm;
  screen.lineDrawing = "++,,--..00" + xterm.lineDrawing;
  const TerminalCapabilities none;
  struct Case {
    const char* name;
    RenderStyle style;
    const TerminalCapabilities* terminal;
    std::uint8_t ch;
    const char* bytes;
    Charset charset;
  };
  const Case cases[] = {
      {"a double line as the single line",
       {.ascii = true},
       &xterm,
       0xCD,
       "q",
       Charset::LineDrawing},
      {"a double corner", {.ascii = true}, &xterm, 0xC9, "l", Charset::LineDrawing},
      {"a mixed tee", {.ascii = true}, &xterm, 0xB5, "u", Charset::LineDrawing},
      {"a shade", {.ascii = true}, &xterm, 0xB1, "a", Charset::LineDrawing},
      {"a triangle xterm has no arrow for", {.ascii = true}, &xterm, 0x10, ">", Charset::Text},
      {"the same where screen has one", {.ascii = true}, &screen, 0x10, "+", Charset::LineDrawing},
      {"a block screen has", {.ascii = true}, &screen, 0xDB, "0", Charset::LineDrawing},
      {"a letter, in the text set", {.ascii = true}, &xterm, 'q', "q", Charset::Text},
      {"a blank, in either set", {.ascii = true}, &xterm, ' ', " ", Charset::Either},
      {"no line-drawing set: ASCII", {.ascii = true}, &none, 0xCD, "=", Charset::Either},
      {"UTF-8: the character itself", {}, &xterm, 0xCD, "\xE2\x95\x90", Charset::Either},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Glyph glyph = GlyphsFor(c.style, *c.terminal)[c.ch];
    EXPECT_EQ(glyph.bytes, c.bytes);
    EXPECT_EQ(glyph.charset, c.charset);
  }
}

// Every byte an ASCII frame sends is ASCII: no UTF-8 box character reaches the terminal.
TEST(RendererStyle, AnAsciiFrameSendsOnlyAscii) {
  VideoPage page;
  page.cells().fill({0xB1, 0x2F});
  page.At(1, 1) = {0xC9, 0x1E};
  page.At(1, 2) = {0xCD, 0x1E};
  Renderer renderer({.ascii = true});
  const std::string frame = renderer.Frame(page);
  for (const char c : frame) ASSERT_LT(static_cast<unsigned char>(c), 0x80) << frame;
  EXPECT_NE(frame.find("+="), std::string::npos);
  EXPECT_NE(frame.find("###"), std::string::npos);
}

// The SGR sequences (ESC [ ... m) of a frame after its screen clear, in order.
std::vector<std::string> ColourCodes(const std::string& frame) {
  std::vector<std::string> codes;
  std::size_t at = frame.find("\x1b[2J") + 4;
  while ((at = frame.find("\x1b[", at)) != std::string::npos) {
    std::size_t end = at + 2;
    while (end < frame.size() && (frame[end] < 0x40 || frame[end] > 0x7E)) ++end;
    if (end < frame.size() && frame[end] == 'm') codes.push_back(frame.substr(at, end + 1 - at));
    at = end;
  }
  return codes;
}

// Without colours: no colour code at all, reverse video for a highlight, bold for a bright
// foreground, and the modes sent once for a page of cells that all want the same.
TEST(RendererStyle, NoColourShowsHighlightsReversedAndBrightTextBold) {
  struct Case {
    const char* name;
    std::uint8_t attr;
    const char* modes;
  };
  const Case cases[] = {
      {"white on green: the main screen", 0x2F, "\x1b[0;1m"},
      {"black on light grey: a highlighted item", 0x70, "\x1b[0;7m"},
      {"bright white on light grey: the menu bar's highlight", 0x7F, "\x1b[0;1;7m"},
      {"light grey on light grey", 0x77, "\x1b[0;7m"},
      {"red on light grey: a progress text", 0x74, "\x1b[0;7m"},
      {"yellow on red: a message window", 0x4E, "\x1b[0;1m"},
      {"light grey on black", 0x07, "\x1b[0m"},
      {"blinking light cyan on red", 0xCB, "\x1b[0;1;5m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VideoPage page;
    page.cells().fill({'x', c.attr});
    Renderer renderer({.noColour = true});
    EXPECT_EQ(ColourCodes(renderer.Frame(page)), std::vector<std::string>{c.modes});
  }
}

// The same page in colour sends its colours, so the test above sees what NO_COLOR changes.
TEST(RendererStyle, InColourTheSamePageSendsItsColours) {
  VideoPage page;
  page.cells().fill({'x', 0x70});
  Renderer renderer;
  EXPECT_EQ(ColourCodes(renderer.Frame(page)), std::vector<std::string>{"\x1b[0;30;47m"});
}

}  // namespace
}  // namespace quillmark
