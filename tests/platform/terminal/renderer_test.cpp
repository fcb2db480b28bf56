#include "platform/terminal/renderer.h"

#include <gtest/gtest.h>

#include "support/golden.h"

namespace quillmark {
namespace {

// Frame bytes one escape sequence per line, so a golden file reads as the terminal sees it.
std::string Readable(const std::string& bytes) {
  const std::string readable = testing::ReadableBytes(bytes);
  std::string out;
  for (std::size_t i = 0; i < readable.size(); ++i) {
    if (i > 0 && readable.compare(i, 5, "<ESC>") == 0) out += '\n';
    out += readable[i];
  }
  return out + "\n";
}

void Fill(VideoPage& page, std::uint8_t attr) {
  page.cells().fill({' ', attr});
}

void Write(VideoPage& page, int row, int column, std::string_view text, std::uint8_t attr) {
  for (char c : text) page.At(row, column++) = {static_cast<std::uint8_t>(c), attr};
}

struct RendererTest : ::testing::Test {
  VideoPage page;
  Renderer renderer;
};

TEST_F(RendererTest, FirstFrame_ClearsAndDrawsEveryCell) {
  Fill(page, 0x2F);
  Write(page, 1, 1, "Quillmark \xB5\xCD\xC6", 0x1E);  // yellow on blue, box characters
  Write(page, 2, 79, "ab", 0x4F);                     // the row's end, white on red
  Write(page, 3, 1, "!", 0x8C);                       // blinking light red on black
  page.cursorRow = 5;
  page.cursorColumn = 10;
  page.cursorShape = CursorShape::Underline;
  testing::ExpectGolden("platform/terminal/renderer_first_frame.txt",
                        Readable(renderer.Frame(page)));
}

TEST_F(RendererTest, OneCellChange_SendsOneMoveTheChangedColourAndTheCell) {
  Fill(page, 0x2F);
  renderer.Frame(page);
  page.At(12, 40) = {'X', 0x2E};  // only the foreground differs from the cell's neighbours
  testing::ExpectGolden("platform/terminal/renderer_one_cell.txt", Readable(renderer.Frame(page)));
}

TEST_F(RendererTest, UnchangedPage_SendsNothing) {
  renderer.Frame(page);
  EXPECT_EQ(renderer.Frame(page), "");
  page.At(3, 3) = {'x', 0x07};
  renderer.Frame(page);
  EXPECT_EQ(renderer.Frame(page), "");
}

TEST_F(RendererTest, CursorMoves_TheShortestWayToTheNextChangedCell) {
  renderer.Frame(page);
  Write(page, 4, 10, "ab", 0x07);
  Write(page, 4, 13, "c", 0x07);  // one unchanged blank between: written again
  Write(page, 4, 80, "d", 0x07);  // the row's last cell: forward along the row ...
  Write(page, 5, 1, "e", 0x07);   // ... and the next row's first: CR LF
  // The blank page showed no foreground, so the first character sets it.
  EXPECT_EQ(renderer.Frame(page), "\x1b[?2026h\x1b[4;10H\x1b[37mab c\x1b[66Cd\r\ne\x1b[?2026l");
}

TEST_F(RendererTest, Colours_OnlyTheChangedFieldsAreSent) {
  renderer.Frame(page);
  struct Case {
    const char* name;
    std::uint8_t attr;
    const char* move;  // to the start of the next row
    const char* sgr;   // what follows the move, before the character
  };
  // Each case changes the cell after the previous case's attribute.
  const Case cases[] = {
      {"foreground only", 0x0E, "\x1b[2H", "\x1b[93m"},
      {"background only", 0x1E, "\r\n", "\x1b[44m"},
      {"blink on", 0x9E, "\r\n", "\x1b[5m"},
      {"blink off and red", 0x4E, "\r\n", "\x1b[41;25m"},
      {"all three", 0xA1, "\r\n", "\x1b[34;42;5m"},
      {"nothing", 0xA1, "\r\n", ""},
  };
  int row = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    page.At(row++, 1) = {'x', c.attr};
    EXPECT_EQ(renderer.Frame(page), std::string("\x1b[?2026h") + c.move + c.sgr + "x\x1b[?2026l");
  }
}

TEST(RendererColours, DosColoursSwapRedAndBlueAndBrightUsesNinety) {
  struct Case {
    const char* name;
    int colour, foreground, background;
  };
  for (const Case& c :
       {Case{"black", 0, 30, 40}, Case{"blue", 1, 34, 44}, Case{"green", 2, 32, 42},
        Case{"red", 4, 31, 41}, Case{"brown", 6, 33, 43}, Case{"light grey", 7, 37, 47},
        Case{"dark grey", 8, 90, 40}, Case{"light red", 12, 91, 41}, Case{"yellow", 14, 93, 43},
        Case{"bright white", 15, 97, 47}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SgrForeground(c.colour), c.foreground);
    // Backgrounds 8-15 show as 0-7.
    EXPECT_EQ(SgrBackground(c.colour), c.background);
  }
}

TEST_F(RendererTest, Cursor_ShapeShownAndHidden) {
  renderer.Frame(page);
  struct Case {
    const char* name;
    CursorShape shape;
    int row, column;
    const char* bytes;  // between the synchronized-update marks
  };
  const Case cases[] = {
      {"underline for insert", CursorShape::Underline, 3, 7, "\x1b[3;7H\x1b[3 q\x1b[?25h"},
      {"block for overwrite, same place", CursorShape::Block, 3, 7, "\x1b[1 q"},
      {"one on: the blank it stood on written again", CursorShape::Block, 3, 8, " "},
      {"moved", CursorShape::Block, 5, 8, "\x1b[2B"},
      {"hidden", CursorShape::Hidden, 5, 8, "\x1b[?25l"},
      {"shown again, shape kept", CursorShape::Block, 5, 8, "\x1b[?25h"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    page.cursorShape = c.shape;
    page.cursorRow = c.row;
    page.cursorColumn = c.column;
    EXPECT_EQ(renderer.Frame(page), std::string("\x1b[?2026h") + c.bytes + "\x1b[?2026l");
  }
  EXPECT_EQ(CursorShapeSequence(CursorShape::Hidden), "");
}

TEST_F(RendererTest, Cursor_HiddenWhileCellsAreDrawn) {
  page.cursorShape = CursorShape::Block;
  renderer.Frame(page);
  page.At(1, 1) = {'z', 0x07};  // under the cursor: no move before it, one back after it
  EXPECT_EQ(renderer.Frame(page), "\x1b[?2026h\x1b[?25l\x1b[37mz\r\x1b[?25h\x1b[?2026l");
}

TEST_F(RendererTest, HandOver_SendsOnlyCellsWrittenAfterwards) {
  Fill(page, 0x2F);
  renderer.Frame(page);
  renderer.HandOver(page);
  // The command processor left the cursor shown; nothing of its output is painted over.
  EXPECT_EQ(renderer.Frame(page), "\x1b[?2026h\x1b[?25l\x1b[?2026l");
  Write(page, 22, 75, " OK ", 0x2F);  // the same cells as before, but now they are ours
  EXPECT_EQ(renderer.Frame(page), "\x1b[?2026h\x1b[22;75H\x1b[0;97;42m OK \x1b[?2026l");
  EXPECT_EQ(renderer.Frame(page), "");
}

TEST_F(RendererTest, Invalidate_RedrawsWholeButLeavesForeignCellsErased) {
  renderer.Frame(page);
  renderer.HandOver(page);
  Write(page, 1, 2, "a", 0x07);
  renderer.Invalidate();
  EXPECT_EQ(renderer.Frame(page),
            "\x1b[?2026h\x1b[?25l\x1b[0m\x1b[H\x1b[2J\x1b[C\x1b[0;37;40ma\x1b[?2026l");
}

TEST(RendererLeave, ShellOutputStartsBelowTheLastRowWithText) {
  struct Case {
    const char* name;
    int row;  // where a character is written, 0 for none
    const char* position;
  };
  for (const Case& c : {Case{"blank page", 0, "\x1b[H"}, Case{"farewell", 12, "\x1b[12H\r\n"},
                        Case{"bottom row", 25, "\x1b[25H\r\n"}}) {
    SCOPED_TRACE(c.name);
    VideoPage page;
    page.cells().fill({' ', 0x2F});  // colour alone is not text
    if (c.row > 0) page.At(c.row, 30) = {'T', 0x07};
    EXPECT_EQ(Renderer::LeavePosition(page), c.position);
  }
}

TEST(RendererLeave, ShellOutputStartsAtTheCursorTheProgramShows) {
  VideoPage page;
  page.At(12, 27) = {'T', 0x0F};
  page.cursorRow = 22;
  page.cursorColumn = 1;
  page.cursorShape = CursorShape::Underline;
  EXPECT_EQ(Renderer::LeavePosition(page), "\x1b[22H");
}

TEST(RendererEnlarge, OneLineCutToTheWidth) {
  EXPECT_EQ(Renderer::EnlargeRequest(20, 60),
            "\x1b[?2026h\x1b[?25l\x1b[0m\x1b[H\x1b[2J"
            "Please enlarge the terminal to 80 x 25 (it is 60 x 20).\x1b[?2026l");
  EXPECT_EQ(Renderer::EnlargeRequest(25, 14),
            "\x1b[?2026h\x1b[?25l\x1b[0m\x1b[H\x1b[2JPlease enlarge\x1b[?2026l");
}

}  // namespace
}  // namespace quillmark
