#include "ui/console.h"

#include "platform/machine/failure.h"

namespace quillmark {

void Console::SetColour(int fg, int bg) {
  if (fg < 0 || fg > 31 || bg < 0 || bg > 15) throw Failure(DosError::IllegalFunctionCall);
  fg_ = fg;
  bg_ = bg;
}

std::uint8_t Console::Attribute() const {
  return static_cast<std::uint8_t>((bg_ & 7) * 16 + (fg_ & 15) + (fg_ >= 16 ? 128 : 0));
}

void Console::Locate(int row, int column) {
  row_ = row;
  column_ = column;
}

void Console::Print(std::string_view text) {
  VideoPage& video = page();
  const std::uint8_t attr = Attribute();
  for (char c : text) {
    if (row_ > VideoPage::kRows) break;
    // A position left of or above the page (a centred text wider than the screen) shows
    // nothing there; the text goes on where it reaches the page.
    if (row_ >= 1 && column_ >= 1) video.At(row_, column_) = {static_cast<std::uint8_t>(c), attr};
    if (++column_ > VideoPage::kColumns) {
      column_ = 1;
      ++row_;
    }
  }
  if (row_ > VideoPage::kRows) row_ = VideoPage::kRows;
}

void Console::Cls() {
  page().cells().fill({' ', Attribute()});
  Locate(1, 1);
}

void Console::ShowCursor(int startLine) {
  VideoPage& video = page();
  video.cursorRow = row_;
  video.cursorColumn = column_;
  video.cursorShape = startLine <= 4 ? CursorShape::Block : CursorShape::Underline;
}

void Console::HideCursor() {
  page().cursorShape = CursorShape::Hidden;
}

}  // namespace quillmark
