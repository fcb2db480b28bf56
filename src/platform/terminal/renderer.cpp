#include "platform/terminal/renderer.h"

#include <algorithm>

#include "platform/text/cp437.h"

namespace quillmark {
namespace {

// SGR foregrounds of the 16 DOS colours. DOS numbers blue 1 and red 4, ANSI the other way
// round; the bright half uses the 90-97 codes rather than bold, which some terminals draw
// as a heavier font instead of a brighter colour.
constexpr int kForegrounds[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};

// How bright each of the eight DOS base colours looks, in DOS order, 0 the darkest: black
// 0, blue 1, green 4, cyan 5, red 2, magenta 3, brown 6, light grey 7.
constexpr int kBrightness[8] = {0, 1, 4, 5, 2, 3, 6, 7};

constexpr char kSyncBegin[] = "\x1b[?2026h";  // hold the picture until the frame is complete
constexpr char kSyncEnd[] = "\x1b[?2026l";    // show it in one go
constexpr char kCursorOff[] = "\x1b[?25l";
constexpr char kCursorOn[] = "\x1b[?25h";
constexpr char kClearScreen[] =
    "\x1b[0m"   // default colours, so the erase below leaves the terminal's own background
    "\x1b[H"    // home
    "\x1b[2J";  // erase the whole screen, also what lies beyond 80 x 25

std::string MoveTo(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

}  // namespace

int SgrForeground(int colour) {
  return kForegrounds[colour & 15];
}

int SgrBackground(int colour) {
  return kForegrounds[colour & 7] + 10;
}

std::string_view CursorShapeSequence(CursorShape shape) {
  switch (shape) {
    case CursorShape::Underline:
      return "\x1b[3 q";  // blinking underline, as DOS shows it
    case CursorShape::Block:
      return "\x1b[1 q";  // blinking block
    case CursorShape::Hidden:
      break;
  }
  return "";
}

void Renderer::Invalidate() {
  cleared_ = false;
}

void Renderer::HandOver(VideoPage& page) {
  for (int i = 0; i < VideoPage::kCells; ++i) {
    page.cells()[i].foreign = true;
    shadow_[i] = page.cells()[i];
  }
  sgr_.reset();
  cursorIndex_ = -1;
  cursorShown_ = true;
  shape_.reset();
}

std::string Renderer::Frame(const VideoPage& page) {
  std::string cells;
  if (!cleared_) {
    cells = kClearScreen;
    sgr_.reset();
    cursorIndex_ = 0;
  }
  for (int i = 0; i < VideoPage::kCells; ++i) {
    const Cell& cell = page.cells()[i];
    if (cleared_ && cell == shadow_[i]) continue;
    shadow_[i] = cell;
    // What another program left there is not ours to repaint; a cleared screen shows blanks.
    if (!cell.foreign) SendCell(cells, i, cell);
  }
  cleared_ = true;

  std::string out;
  if (!cells.empty() && cursorShown_) {
    out += kCursorOff;  // no cursor flickering across the screen while the cells are drawn
    cursorShown_ = false;
  }
  out += cells;
  SendCursor(out, page);
  if (out.empty()) return out;
  return kSyncBegin + out + kSyncEnd;
}

void Renderer::SendCell(std::string& out, int index, const Cell& cell) {
  if (index != cursorIndex_) {
    out += MoveTo(index / VideoPage::kColumns + 1, index % VideoPage::kColumns + 1);
  }
  if (style_.noColour) {
    SendModes(out, cell.attr);
  } else {
    SendColours(out, cell.attr);
  }
  if (style_.ascii) {
    out += AsciiGlyph(cell.ch);
  } else {
    out += Cp437ToUtf8(cell.ch);
  }
  // After column 80 the cursor waits to wrap, or stands in column 81 of a wider terminal:
  // the next row needs a move either way.
  cursorIndex_ = (index + 1) % VideoPage::kColumns == 0 ? -1 : index + 1;
}

void Renderer::SendColours(std::string& out, std::uint8_t attr) {
  const Colours wanted{attr & 15, (attr >> 4) & 7, (attr & 0x80) != 0};
  std::string params;
  const auto add = [&params](int parameter) {
    if (!params.empty()) params += ';';
    params += std::to_string(parameter);
  };
  if (!sgr_) add(0);  // unknown colours: start from the defaults
  if (!sgr_ || sgr_->fg != wanted.fg) add(SgrForeground(wanted.fg));
  if (!sgr_ || sgr_->bg != wanted.bg) add(SgrBackground(wanted.bg));
  if (sgr_ ? sgr_->blink != wanted.blink : wanted.blink) add(wanted.blink ? 5 : 25);
  if (!params.empty()) out += "\x1b[" + params + "m";
  sgr_ = wanted;
}

// Without colours a cell keeps what its colours meant: a highlight (a background brighter
// than the text) in reverse video, a bright foreground in bold, blinking as it blinks. The
// state in force is kept as colours that stand for those three modes.
void Renderer::SendModes(std::string& out, std::uint8_t attr) {
  const int fg = attr & 15;
  const int bg = (attr >> 4) & 7;
  const Colours wanted{fg >= 8 ? 1 : 0, kBrightness[bg] > kBrightness[fg & 7] ? 1 : 0,
                       (attr & 0x80) != 0};
  if (sgr_ && sgr_->fg == wanted.fg && sgr_->bg == wanted.bg && sgr_->blink == wanted.blink) {
    return;
  }
  out += "\x1b[0";  // from the terminal's own colours, then each mode that is on
  if (wanted.fg) out += ";1";
  if (wanted.bg) out += ";7";
  if (wanted.blink) out += ";5";
  out += "m";
  sgr_ = wanted;
}

void Renderer::SendCursor(std::string& out, const VideoPage& page) {
  if (page.cursorShape == CursorShape::Hidden) {
    if (cursorShown_) out += kCursorOff;
    cursorShown_ = false;
    return;
  }
  const int index = (page.cursorRow - 1) * VideoPage::kColumns + (page.cursorColumn - 1);
  if (index != cursorIndex_) out += MoveTo(page.cursorRow, page.cursorColumn);
  cursorIndex_ = index;
  if (shape_ != page.cursorShape) out += CursorShapeSequence(page.cursorShape);
  shape_ = page.cursorShape;
  if (!cursorShown_) out += kCursorOn;
  cursorShown_ = true;
}

std::string Renderer::LeavePosition(const VideoPage& page) {
  if (page.cursorShape != CursorShape::Hidden) return MoveTo(page.cursorRow, page.cursorColumn);
  int lastRow = 0;
  for (int i = 0; i < VideoPage::kCells; ++i) {
    const Cell& cell = page.cells()[i];
    const bool blank = !cell.foreign && (cell.ch == ' ' || cell.ch == 0 || cell.ch == 255);
    if (!blank) lastRow = i / VideoPage::kColumns + 1;
  }
  // A line feed from the last row with text scrolls when that row is the terminal's last.
  return lastRow == 0 ? MoveTo(1, 1) : MoveTo(lastRow, 1) + "\r\n";
}

std::string Renderer::EnlargeRequest(int rows, int columns) {
  std::string line = "Please enlarge the terminal to 80 x 25 (it is " + std::to_string(columns) +
                     " x " + std::to_string(rows) + ").";
  line.resize(std::min<std::size_t>(line.size(), static_cast<std::size_t>(std::max(columns, 0))));
  return std::string(kSyncBegin) + kCursorOff + kClearScreen + line + kSyncEnd;
}

}  // namespace quillmark
