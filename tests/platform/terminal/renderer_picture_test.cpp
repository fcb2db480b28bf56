// The renderer's frames replayed into a model terminal: whatever moves, erases and repeats a
// frame picks, the terminal must show the page.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/terminal/renderer.h"
#include "support/vt_screen.h"

namespace quillmark {
namespace {

using testing::VtCell;
using testing::VtScreen;

const TerminalCapabilities kXterm{
    .cursorAddressing = true,
    .backColourErase = true,
    .eraseCharacters = true,
    .repeatCharacter = true,
    .lineDrawing = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~",
    .lineDrawingOn = "\x1b(0",
    .lineDrawingOff = "\x1b(B",
};
const TerminalCapabilities kScreen{
    .cursorAddressing = true,
    .lineDrawing = "++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~",
    .lineDrawingOn = "\x0e",
    .lineDrawingOff = "\x0f",
    .lineDrawingSetUp = "\x1b(B\x1b)0",
};

// A kind of terminal the frames are drawn on.
struct Kind {
  const char* name;
  RenderStyle style;
  TerminalCapabilities capabilities;
  int columns;
};
const Kind kXtermKind{"xterm", {}, kXterm, 80};
const Kind kWideXterm{"xterm, 100 columns", {}, kXterm, 100};
const Kind kCursorOnly{"nothing but cursor addressing", {}, {.cursorAddressing = true}, 80};
const Kind kRepeatOnly{
    "no bce, a repeat", {}, {.cursorAddressing = true, .repeatCharacter = true}, 80};
const Kind kXtermLines{"line drawing on xterm", {.ascii = true}, kXterm, 80};
const Kind kScreenLines{"line drawing on screen", {.ascii = true}, kScreen, 80};
const Kind kNoColour{"no colour", {.noColour = true}, kXterm, 80};

// How bright the eight DOS base colours look, darkest first, for what NO_COLOR shows.
constexpr int kBrightness[8] = {0, 1, 4, 5, 2, 3, 6, 7};

// What the terminal must show for a cell of the page, worked out apart from the renderer.
VtCell Expected(const Cell& cell, const Glyph& glyph, bool noColour) {
  VtCell expected;
  expected.glyph = glyph.bytes;
  expected.lineDrawing = glyph.charset == Charset::LineDrawing;
  const int fg = cell.attr & 15;
  const int bg = (cell.attr >> 4) & 7;
  expected.blink = (cell.attr & 0x80) != 0;
  if (noColour) {
    expected.bold = fg >= 8;
    // Light grey, the brightest background, is always a highlight.
    expected.reverse = bg == 7 || kBrightness[bg] > kBrightness[fg & 7];
  } else {
    expected.fg = SgrForeground(fg);
    expected.bg = SgrBackground(bg);
  }
  return expected;
}

// "" when the cell looks as expected; a blank shows only its background.
std::string Mismatch(const VtCell& shown, const VtCell& expected) {
  const bool blank = expected.glyph == " " && !expected.lineDrawing;
  const bool same = shown.glyph == expected.glyph && shown.lineDrawing == expected.lineDrawing &&
                    shown.bg == expected.bg && shown.reverse == expected.reverse &&
                    (blank || (shown.fg == expected.fg && shown.bold == expected.bold &&
                               shown.blink == expected.blink));
  if (same) return "";
  return "shows '" + shown.glyph + "' fg " + std::to_string(shown.fg) + " bg " +
         std::to_string(shown.bg) + (shown.reverse ? " reverse" : "") + ", wants '" +
         expected.glyph + "' fg " + std::to_string(expected.fg) + " bg " +
         std::to_string(expected.bg) + (expected.reverse ? " reverse" : "");
}

// A renderer on a model terminal: each frame is replayed and the picture checked against
// the page; cells of another program must keep what the terminal showed.
struct Terminal {
  RenderStyle style;
  TerminalCapabilities capabilities;
  int columns = VideoPage::kColumns;
  Renderer renderer{style, capabilities};
  VtScreen screen{columns, 30};
  std::array<Glyph, 256> glyphs = GlyphsFor(style, capabilities);

  explicit Terminal(const Kind& kind)
      : style(kind.style), capabilities(kind.capabilities), columns(kind.columns) {
    renderer.Invalidate(columns);
  }

  std::string Draw(const VideoPage& page) {
    VtScreen before = screen;
    const std::string bytes = renderer.Frame(page);
    screen.Feed(bytes);
    for (int row = 1; row <= VideoPage::kRows; ++row) {
      for (int column = 1; column <= VideoPage::kColumns; ++column) {
        const Cell& cell = page.At(row, column);
        const VtCell expected =
            cell.foreign ? before.At(row, column) : Expected(cell, glyphs[cell.ch], style.noColour);
        const std::string mismatch = Mismatch(screen.At(row, column), expected);
        if (!mismatch.empty()) {
          ADD_FAILURE() << "row " << row << " column " << column << ": " << mismatch;
          return bytes;
        }
      }
    }
    if (page.cursorShape != CursorShape::Hidden) {
      EXPECT_EQ(screen.cursorRow(), page.cursorRow);
      EXPECT_EQ(screen.cursorColumn(), page.cursorColumn);
    }
    EXPECT_EQ(screen.cursorShown(), page.cursorShape != CursorShape::Hidden);
    return bytes;
  }
};

void Write(VideoPage& page, int row, int column, std::string_view text, std::uint8_t attr) {
  for (char c : text) page.At(row, column++) = {static_cast<std::uint8_t>(c), attr};
}

// A green page with a menu bar and a window, as the main screen looks.
VideoPage MainScreen() {
  VideoPage page;
  page.cells().fill({' ', 0x2F});
  Write(page, 1, 1, "\xD5\xCD\xB5 Quillmark v4.8 \xC6", 0x2F);
  for (int column = 21; column < 80; ++column) page.At(1, column) = {0xCD, 0x2F};
  page.At(1, 80) = {0xB8, 0x2F};
  Write(page, 7, 3, "hello world", 0x2F);
  Write(page, 8, 5, "A" + std::string(30, 'x') + "B", 0x1E);
  Write(page, 12, 3, "\xDA\xC4\xC4\xC4\xBF", 0x70);
  Write(page, 13, 3, "\xB3 \x10 \xB3", 0x70);
  return page;
}

// Texts written on the page, and where the cursor then shows (hidden when not given).
struct Change {
  struct Text {
    int row;
    int column;
    std::string text;
    std::uint8_t attr = 0x2F;
  };
  std::vector<Text> texts;
  std::optional<CursorPosition> cursor = std::nullopt;

  void On(VideoPage& page) const {
    for (const Text& t : texts) Write(page, t.row, t.column, t.text, t.attr);
    if (!cursor) return;
    page.cursorRow = cursor->row;
    page.cursorColumn = cursor->column;
    page.cursorShape = CursorShape::Block;
  }
};

struct Case {
  const char* name;
  const Kind* kind;
  Change change;
  const char* sent;     // in the frame after the change
  const char* notSent;  // nor this ("" for nothing)
};

TEST(RendererPicture, EachMoveEraseAndRepeatLeavesThePage) {
  const std::string blanks(30, ' ');
  const Case cases[] = {
      {"the next row's start after column 80: CR LF",
       &kXtermKind,
       {{{4, 80, "d"}, {5, 1, "e"}}},
       "d\r\ne",
       ""},
      {"two cells on: written again", &kXtermKind, {{{4, 10, "a  c"}}}, "a  c", "C"},
      {"far on the row: CUF", &kXtermKind, {{{4, 10, "a"}, {4, 40, "b"}}}, "a\x1b[29Cb", ""},
      {"the cursor one back: backspace",
       &kXtermKind,
       {{{6, 10, "x"}}, CursorPosition{6, 10}},
       "x\b",
       ""},
      {"the cursor a row up: CUU",
       &kXtermKind,
       {{{10, 5, "x"}}, CursorPosition{9, 5}},
       "x\x1b[A\b",
       ""},
      {"blanks to the row's end: EL", &kXtermKind, {{{7, 3, "           "}}}, "\x1b[K", "X"},
      {"on a wider terminal no erase past the page: ECH",
       &kWideXterm,
       {{{7, 3, "           "}}},
       "\x1b[11X",
       "\x1b[K"},
      {"blanks inside a row: ECH and a move",
       &kXtermKind,
       {{{8, 6, blanks, 0x1E}}},
       "\x1b[30X",
       ""},
      {"no bce: blanks written, repeated",
       &kRepeatOnly,
       {{{8, 6, blanks, 0x1E}}},
       " \x1b[29b",
       "X"},
      {"a run of one ASCII character: REP",
       &kXtermKind,
       {{{9, 10, std::string(20, '='), 0x2E}}},
       "=\x1b[19b",
       ""},
      {"a run of a UTF-8 character: no REP",
       &kXtermKind,
       {{{9, 10, std::string(20, '\xCD'), 0x2E}}},
       "",
       "b"},
      {"only a blank's foreground changed: nothing",
       &kXtermKind,
       {{{20, 20, " ", 0x2E}}},
       "",
       "\x1b"},
      {"the line-drawing set in and out",
       &kXtermLines,
       {{{15, 3, "\xC9\xCD\xBB ok"}}},
       "lqk \x1b(Bok",
       ""},
      {"the line-drawing set by SO and SI",
       &kScreenLines,
       {{{15, 3, "\x1A\xC4 ok"}}},
       "+q \x0fok",
       ""},
      {"without colours an erase for plain blanks",
       &kNoColour,
       {{{7, 3, "           ", 0x07}}},
       "\x1b[K",
       ""},
      {"without colours none for a highlight",
       &kNoColour,
       {{{7, 3, std::string(78, ' '), 0x70}}},
       "",
       "\x1b[K"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Terminal terminal(*c.kind);
    VideoPage page = MainScreen();
    terminal.Draw(page);
    c.change.On(page);
    const std::string bytes = terminal.Draw(page);
    EXPECT_NE(bytes.find(c.sent), std::string::npos) << bytes;
    if (*c.notSent != '\0') {
      EXPECT_EQ(bytes.find(c.notSent), std::string::npos) << bytes;
    }
  }
}

// Another program's output is never drawn over, not by an erase nor by a rewrite.
TEST(RendererPicture, ForeignCellsKeepWhatTheTerminalShows) {
  Terminal terminal(kXtermKind);
  VideoPage page = MainScreen();
  terminal.Draw(page);
  terminal.renderer.HandOver(page);
  terminal.screen.Feed("\x1b[0m\x1b[8;3Hls output");  // what the command printed
  Write(page, 8, 12, std::string(60, ' '), 0x2F);     // a run of blanks beside it, ours again
  Write(page, 8, 1, "x", 0x2F);                       // and one cell before it
  terminal.Draw(page);
  EXPECT_EQ(terminal.screen.At(8, 3).glyph, "l");
  EXPECT_EQ(terminal.screen.At(8, 11).glyph, "t");
}

// Pages changed at random, frame after frame, on every kind of terminal: the picture is the
// page after each frame.
TEST(RendererPicture, RandomFramesAlwaysShowThePage) {
  const Kind* kinds[] = {&kXtermKind,  &kWideXterm,   &kCursorOnly,
                         &kXtermLines, &kScreenLines, &kNoColour};
  constexpr std::uint8_t kAttrs[] = {0x2F, 0x2E, 0x70, 0x74, 0x1E, 0x4F, 0x07, 0xCB, 0x20};
  constexpr std::uint8_t kChars[] = {' ',  ' ',  ' ',  'a',  '=',  0xCD, 0xC4,
                                     0xB3, 0xC9, 0x10, 0xB1, 0x00, 0xFF, 0x82};
  for (const Kind* kind : kinds) {
    SCOPED_TRACE(kind->name);
    std::mt19937 random(20261221);
    const auto pick = [&random](int n) { return static_cast<int>(random() % n); };
    Terminal terminal(*kind);
    VideoPage page = MainScreen();
    for (int frame = 0; frame < 150 && !::testing::Test::HasFailure(); ++frame) {
      for (int block = pick(4); block >= 0; --block) {
        const int row = 1 + pick(25);
        const int column = 1 + pick(80);
        const int width = 1 + pick(81 - column);
        const Cell cell{kChars[pick(std::size(kChars))], kAttrs[pick(std::size(kAttrs))]};
        const bool uniform = pick(2) == 0;
        for (int c = column; c < column + width; ++c) {
          page.At(row, c) = uniform ? cell : Cell{kChars[pick(std::size(kChars))], cell.attr};
        }
      }
      page.cursorShape = static_cast<CursorShape>(pick(3));
      page.cursorRow = 1 + pick(25);
      page.cursorColumn = 1 + pick(80);
      if (frame == 75) terminal.renderer.Invalidate(kind->columns);
      terminal.Draw(page);
    }
  }
}

}  // namespace
}  // namespace quillmark
