#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/machine/video_page.h"
#include "platform/terminal/cursor_move.h"
#include "platform/terminal/render_style.h"
#include "platform/terminal/terminfo.h"

namespace quillmark {

// The SGR parameter that shows a DOS colour (0-15) as a foreground, or (0-7) as a background.
int SgrForeground(int colour);
int SgrBackground(int colour);

// The DECSCUSR sequence that gives the terminal cursor a shape; empty for Hidden, which is
// switched off instead.
std::string_view CursorShapeSequence(CursorShape shape);

// Turns the text page into the bytes that bring a terminal from the picture it shows to the
// page. It keeps a shadow copy of what the terminal shows, so a frame sends only the cells
// that look different, and sends them in the fewest bytes it finds: the shortest cursor move
// to each, an erase for a run of blanks where the erase paints the same background, a repeat
// for a run of the same character where the terminal has one, and only the colour fields a
// cell shows (a blank shows no foreground).
class Renderer {
 public:
  explicit Renderer(RenderStyle style = {}, TerminalCapabilities terminal = {});

  // The frame's bytes, meant for one write(); empty when the terminal already shows the page.
  std::string Frame(const VideoPage& page);

  // The terminal's picture is lost (first frame, resize, return from a stop): the next frame
  // clears the screen and draws every cell of the page. `columns` is the terminal's width:
  // only on a terminal exactly as wide as the page does an erase to the end of a row stay
  // inside the page.
  void Invalidate(int columns = VideoPage::kColumns);

  // Another program has written to the terminal: every cell of the page and of the shadow
  // copy is marked as not ours, so that the next frames send only the cells the program
  // writes afterwards and leave the other program's output around them. Colours, cursor
  // position and shape on the terminal are unknown from here on.
  void HandOver(VideoPage& page);

  // Where the shell's output should start when the program leaves: where the program put
  // the cursor when it shows one, otherwise column 1 of the row below the last row that
  // holds a character (row 1 when the page is blank).
  static std::string LeavePosition(const VideoPage& page);

  // What a terminal smaller than the page shows instead: one line asking for more room, cut
  // to the terminal's width.
  static std::string EnlargeRequest(int rows, int columns);

 private:
  // The colour fields in force; without colours, 1 or 0 for bold, reverse video and blink.
  struct Colours {
    int fg;  // -1: the terminal's own, after a reset for a blank
    int bg;
    bool blink;
  };
  // Cells from one on that look the same, on its row.
  struct Run {
    int end;          // one past its last cell
    int lastChanged;  // its last cell that needs sending
  };

  Colours Wanted(std::uint8_t attr) const;
  bool Shows(const Colours& wanted, bool blank) const;
  bool LooksSame(const Cell& a, const Cell& b) const;
  int SendFrom(std::string& out, const VideoPage& page, int index);
  Run RunFrom(const VideoPage& page, int index) const;
  std::string RunBytes(const Glyph& glyph, int count) const;
  std::optional<std::string> Erase(const VideoPage& page, int index, const Run& run) const;
  void Drawn(const VideoPage& page, int from, int to);
  int NextChanged(int index) const;
  std::string MoveCost(const VideoPage& page, CursorPosition from, int next) const;
  std::optional<std::string> Rewrite(const VideoPage& page, CursorPosition from, int to) const;
  void MoveTo(std::string& out, const VideoPage& page, int index);
  void SendCharset(std::string& out, Charset charset);
  std::optional<Colours> NextColours(const VideoPage& page, int index) const;
  void SendColours(std::string& out, const Colours& wanted, bool blank);
  void SendModes(std::string& out, Colours wanted, bool blank);
  void SendCursor(std::string& out, const VideoPage& page);

  RenderStyle style_;
  TerminalCapabilities terminal_;
  std::array<Glyph, 256> glyphs_;
  std::string lineDrawingSetUp_;  // enacs, when the line-drawing set is used
  int columns_ = VideoPage::kColumns;
  std::array<Cell, VideoPage::kCells> shadow_{};
  std::array<bool, VideoPage::kCells> changed_{};  // of the frame being made
  bool cleared_ = false;                  // false: the screen must be cleared and drawn whole
  std::optional<Colours> sgr_;            // the colours in force on the terminal, when known
  std::optional<CursorPosition> cursor_;  // where the terminal cursor stands, when known
  bool lineDrawingOn_ = false;            // the terminal draws in its line-drawing set
  bool cursorShown_ = true;               // a terminal we have not drawn on shows its cursor
  std::optional<CursorShape> shape_;      // the shape last set, when known
};

}  // namespace quillmark
