#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/machine/video_page.h"
#include "platform/terminal/render_style.h"

namespace quillmark {

// The SGR parameter that shows a DOS colour (0-15) as a foreground, or (0-7) as a background.
int SgrForeground(int colour);
int SgrBackground(int colour);

// The DECSCUSR sequence that gives the terminal cursor a shape; empty for Hidden, which is
// switched off instead.
std::string_view CursorShapeSequence(CursorShape shape);

// Turns the text page into the bytes that bring a terminal from the picture it shows to the
// page. It keeps a shadow copy of what the terminal shows, so a frame sends only the cells
// that changed, moves the cursor only where a changed cell does not follow the last one sent
// and sends only the colour fields that changed.
class Renderer {
 public:
  explicit Renderer(RenderStyle style = {}) : style_(style) { Invalidate(); }

  // The frame's bytes, meant for one write(); empty when the terminal already shows the page.
  std::string Frame(const VideoPage& page);

  // The terminal's picture is lost (first frame, resize, return from a stop): the next frame
  // clears the screen and draws every cell of the page.
  void Invalidate();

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
  struct Colours {
    int fg;
    int bg;
    bool blink;
  };

  void SendCell(std::string& out, int index, const Cell& cell);
  void SendColours(std::string& out, std::uint8_t attr);
  void SendModes(std::string& out, std::uint8_t attr);
  void SendCursor(std::string& out, const VideoPage& page);

  RenderStyle style_;
  std::array<Cell, VideoPage::kCells> shadow_{};
  bool cleared_ = false;              // false: the screen must be cleared and drawn whole
  std::optional<Colours> sgr_;        // the colours in force on the terminal, when known
  int cursorIndex_ = -1;              // cell the terminal cursor stands on, -1 when unknown
  bool cursorShown_ = true;           // a terminal we have not drawn on shows its cursor
  std::optional<CursorShape> shape_;  // the shape last set, when known
};

}  // namespace quillmark
