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
constexpr int kLightGrey = 7;

constexpr char kSyncBegin[] = "\x1b[?2026h";  // hold the picture until the frame is complete
constexpr char kSyncEnd[] = "\x1b[?2026l";    // show it in one go
constexpr char kCursorOff[] = "\x1b[?25l";
constexpr char kCursorOn[] = "\x1b[?25h";
constexpr char kClearScreen[] =
    "\x1b[0m"   // default colours, so the erase below leaves the terminal's own background
    "\x1b[H"    // home
    "\x1b[2J";  // erase the whole screen, also what lies beyond 80 x 25

CursorPosition PositionOf(int index) {
  return {index / VideoPage::kColumns + 1, index % VideoPage::kColumns + 1};
}

// Rewriting more cells than this never beats a relative move.
constexpr int kLongestRewrite = 4;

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

Renderer::Renderer(RenderStyle style, TerminalCapabilities terminal)
    : style_(style), terminal_(std::move(terminal)), glyphs_(GlyphsFor(style_, terminal_)) {
  const bool lineDrawing = std::any_of(glyphs_.begin(), glyphs_.end(), [](const Glyph& glyph) {
    return glyph.charset == Charset::LineDrawing;
  });
  if (lineDrawing) lineDrawingSetUp_ = terminal_.lineDrawingSetUp;
  Invalidate();
}

void Renderer::Invalidate(int columns) {
  cleared_ = false;
  columns_ = columns;
}

void Renderer::HandOver(VideoPage& page) {
  for (int i = 0; i < VideoPage::kCells; ++i) {
    page.cells()[i].foreign = true;
    shadow_[i] = page.cells()[i];
  }
  sgr_.reset();
  cursor_.reset();
  lineDrawingOn_ = false;  // the frames end in the text set, and the shell keeps to it
  cursorShown_ = true;
  shape_.reset();
}

std::string Renderer::Frame(const VideoPage& page) {
  std::string cells;
  if (!cleared_) {
    cells = kClearScreen + lineDrawingSetUp_;
    sgr_.reset();
    cursor_ = CursorPosition{1, 1};
    lineDrawingOn_ = false;
  }
  for (int i = 0; i < VideoPage::kCells; ++i) {
    const Cell& cell = page.cells()[i];
    // What another program left there is not ours to repaint; a cleared screen shows blanks.
    changed_[i] = !cell.foreign && (!cleared_ || !LooksSame(cell, shadow_[i]));
    if (!changed_[i]) shadow_[i] = cell;
  }
  for (int i = 0; i < VideoPage::kCells;) i = changed_[i] ? SendFrom(cells, page, i) : i + 1;
  SendCharset(cells, Charset::Text);  // the shell, a crash report, find the text set in force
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

Renderer::Colours Renderer::Wanted(std::uint8_t attr) const {
  const int fg = attr & 15;
  const int bg = (attr >> 4) & 7;
  const bool blink = (attr & 0x80) != 0;
  if (!style_.noColour) return {fg, bg, blink};
  // Without colours a cell keeps what its colours meant: a highlight in reverse video, a
  // bright foreground in bold, blinking as it blinks. A highlight is a background brighter
  // than the text, or light grey, the brightest there is: the menu bar's highlight is bright
  // white on it, and without the reverse it would look like the rest of the bar.
  const bool highlight = bg == kLightGrey || kBrightness[bg] > kBrightness[fg & 7];
  return {fg >= 8 ? 1 : 0, highlight ? 1 : 0, blink};
}

bool Renderer::Shows(const Colours& wanted, bool blank) const {
  return sgr_ && sgr_->bg == wanted.bg &&
         (blank || (sgr_->fg == wanted.fg && sgr_->blink == wanted.blink));
}

bool Renderer::LooksSame(const Cell& a, const Cell& b) const {
  const Glyph& glyph = glyphs_[a.ch];
  if (a.foreign != b.foreign || glyph.bytes != glyphs_[b.ch].bytes ||
      glyph.charset != glyphs_[b.ch].charset) {
    return false;
  }
  const Colours colours = Wanted(a.attr);
  const Colours other = Wanted(b.attr);
  return colours.bg == other.bg &&
         (glyph.blank() || (colours.fg == other.fg && colours.blink == other.blink));
}

int Renderer::SendFrom(std::string& out, const VideoPage& page, int index) {
  const Cell& cell = page.cells()[index];
  const Glyph& glyph = glyphs_[cell.ch];
  MoveTo(out, page, index);
  SendCharset(out, glyph.charset);
  if (const Colours wanted = Wanted(cell.attr); !Shows(wanted, glyph.blank())) {
    const std::optional<Colours> next = glyph.blank() ? NextColours(page, index) : std::nullopt;
    SendColours(out, next.value_or(wanted), glyph.blank() && !next);
  }
  const Run run = RunFrom(page, index);
  if (glyph.blank()) {
    if (std::optional<std::string> erase = Erase(page, index, run)) {
      out += *erase;
      Drawn(page, index, run.lastChanged + 1);
      return run.lastChanged + 1;
    }
  }
  out += RunBytes(glyph, run.lastChanged + 1 - index);
  Drawn(page, index, run.lastChanged + 1);
  cursor_->column += run.lastChanged + 1 - index;
  return run.lastChanged + 1;
}

Renderer::Run Renderer::RunFrom(const VideoPage& page, int index) const {
  const Cell& cell = page.cells()[index];
  const int rowEnd = (index / VideoPage::kColumns + 1) * VideoPage::kColumns;
  Run run{index + 1, index};
  for (; run.end < rowEnd && LooksSame(page.cells()[run.end], cell); ++run.end) {
    if (changed_[run.end]) run.lastChanged = run.end;
  }
  return run;
}

// A run of one character as written: a repeat (CSI n b) after the first where the terminal
// has one and it is shorter. Only a one-byte character is repeated, the way terminals
// remember what they printed last (tmux 3.3 repeats no UTF-8 character), and none in the
// line-drawing set.
std::string Renderer::RunBytes(const Glyph& glyph, int count) const {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += glyph.bytes;
  const unsigned char first = static_cast<unsigned char>(glyph.bytes[0]);
  if (!terminal_.repeatCharacter || count < 2 || glyph.bytes.size() != 1 || first < 0x20 ||
      first > 0x7E || glyph.charset == Charset::LineDrawing) {
    return bytes;
  }
  std::string repeat = glyph.bytes + Counted(count - 1, 'b');
  return repeat.size() < bytes.size() ? repeat : bytes;
}

// The erase that blanks a run of blanks, when it is cheaper than writing the run: an erase
// paints the background in force where the terminal has bce, and the terminal's own
// background, which is what a cell without reverse video shows without colours. The cursor
// stays at the run's start, so the move to the next cell counts too.
std::optional<std::string> Renderer::Erase(const VideoPage& page, int index, const Run& run) const {
  const bool paintsIt =
      style_.noColour ? Wanted(page.cells()[index].attr).bg == 0 : terminal_.backColourErase;
  if (!paintsIt) return std::nullopt;
  const int count = run.lastChanged + 1 - index;
  std::optional<std::string> erase;
  if (terminal_.eraseCharacters) erase = Counted(count, 'X');
  // To the end of the row, unless that goes past the page on a wider terminal.
  if (run.end % VideoPage::kColumns == 0 && columns_ == VideoPage::kColumns) erase = "\x1b[K";
  if (!erase) return std::nullopt;
  const int next = NextChanged(run.lastChanged + 1);
  const CursorPosition here = *cursor_;
  const CursorPosition after{here.row, here.column + count};
  const std::size_t written =
      RunBytes(glyphs_[page.cells()[index].ch], count).size() + MoveCost(page, after, next).size();
  if (erase->size() + MoveCost(page, here, next).size() >= written) return std::nullopt;
  return erase;
}

void Renderer::Drawn(const VideoPage& page, int from, int to) {
  for (int i = from; i < to; ++i) shadow_[i] = page.cells()[i];
}

int Renderer::NextChanged(int index) const {
  while (index < VideoPage::kCells && !changed_[index]) ++index;
  return index;
}

// The move from a cell to the next one to send, or to where the cursor goes at the end.
std::string Renderer::MoveCost(const VideoPage& page, CursorPosition from, int next) const {
  if (next < VideoPage::kCells)
    return CursorMove(from, PositionOf(next), Rewrite(page, from, next));
  if (page.cursorShape == CursorShape::Hidden) return "";
  return CursorMove(from, {page.cursorRow, page.cursorColumn});
}

// The cells from the cursor up to a cell further on its row written once more as they are,
// when that needs no change of colours or set.
std::optional<std::string> Renderer::Rewrite(const VideoPage& page, CursorPosition from,
                                             int to) const {
  const int start = (from.row - 1) * VideoPage::kColumns + from.column - 1;
  if (PositionOf(to).row != from.row || from.column > VideoPage::kColumns ||
      to - start > kLongestRewrite) {
    return std::nullopt;
  }
  std::string bytes;
  for (int i = start; i < to; ++i) {
    const Cell& cell = page.cells()[i];
    const Glyph& glyph = glyphs_[cell.ch];
    const bool sameSet = glyph.charset == Charset::Either ||
                         (glyph.charset == Charset::LineDrawing) == lineDrawingOn_;
    if (cell.foreign || !sameSet || !Shows(Wanted(cell.attr), glyph.blank())) return std::nullopt;
    bytes += glyph.bytes;
  }
  return bytes;
}

void Renderer::MoveTo(std::string& out, const VideoPage& page, int index) {
  const CursorPosition to = PositionOf(index);
  out += CursorMove(cursor_, to, cursor_ ? Rewrite(page, *cursor_, index) : std::nullopt);
  cursor_ = to;
}

void Renderer::SendCharset(std::string& out, Charset charset) {
  if (charset == Charset::LineDrawing && !lineDrawingOn_) {
    out += terminal_.lineDrawingOn;
    lineDrawingOn_ = true;
  } else if (charset == Charset::Text && lineDrawingOn_) {
    out += terminal_.lineDrawingOff;
    lineDrawingOn_ = false;
  }
}

// A blank shows its background alone, so when colours must be sent for it anyway they can
// take the foreground of the next character on the row that shares its background, which
// then needs none of its own.
std::optional<Renderer::Colours> Renderer::NextColours(const VideoPage& page, int index) const {
  const int bg = Wanted(page.cells()[index].attr).bg;
  const int rowEnd = (index / VideoPage::kColumns + 1) * VideoPage::kColumns;
  for (int i = index + 1; i < rowEnd; ++i) {
    const Cell& cell = page.cells()[i];
    if (!changed_[i] || glyphs_[cell.ch].blank()) continue;
    const Colours next = Wanted(cell.attr);
    if (next.bg == bg) return next;
    break;
  }
  return std::nullopt;
}

void Renderer::SendColours(std::string& out, const Colours& wanted, bool blank) {
  if (Shows(wanted, blank)) return;
  if (style_.noColour) {
    SendModes(out, wanted, blank);
    return;
  }
  std::string params;
  const auto add = [&params](int parameter) {
    if (!params.empty()) params += ';';
    params += std::to_string(parameter);
  };
  if (!sgr_) add(0);  // unknown colours: start from the defaults
  if (!blank && (!sgr_ || sgr_->fg != wanted.fg)) add(SgrForeground(wanted.fg));
  if (!sgr_ || sgr_->bg != wanted.bg) add(SgrBackground(wanted.bg));
  if (!blank && (sgr_ ? sgr_->blink != wanted.blink : wanted.blink)) {
    add(wanted.blink ? 5 : 25);
  }
  out += "\x1b[" + params + "m";
  Colours now = sgr_.value_or(Colours{-1, 0, false});
  now.bg = wanted.bg;
  if (!blank) now = wanted;
  sgr_ = now;
}

// Without colours the modes are sent from the terminal's own colours, each mode that is on.
void Renderer::SendModes(std::string& out, Colours wanted, bool blank) {
  if (blank) wanted = {0, wanted.bg, false};  // bold and blink show on no blank
  out += "\x1b[0";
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
  MoveTo(out, page, (page.cursorRow - 1) * VideoPage::kColumns + (page.cursorColumn - 1));
  if (shape_ != page.cursorShape) out += CursorShapeSequence(page.cursorShape);
  shape_ = page.cursorShape;
  if (!cursorShown_) out += kCursorOn;
  cursorShown_ = true;
}

std::string Renderer::LeavePosition(const VideoPage& page) {
  if (page.cursorShape != CursorShape::Hidden) {
    return AbsoluteMove({page.cursorRow, page.cursorColumn});
  }
  int lastRow = 0;
  for (int i = 0; i < VideoPage::kCells; ++i) {
    const Cell& cell = page.cells()[i];
    const bool blank = !cell.foreign && (cell.ch == ' ' || cell.ch == 0 || cell.ch == 255);
    if (!blank) lastRow = i / VideoPage::kColumns + 1;
  }
  // A line feed from the last row with text scrolls when that row is the terminal's last.
  return AbsoluteMove({lastRow == 0 ? 1 : lastRow, 1}) + (lastRow == 0 ? "" : "\r\n");
}

std::string Renderer::EnlargeRequest(int rows, int columns) {
  std::string line = "Please enlarge the terminal to 80 x 25 (it is " + std::to_string(columns) +
                     " x " + std::to_string(rows) + ").";
  line.resize(std::min<std::size_t>(line.size(), static_cast<std::size_t>(std::max(columns, 0))));
  return std::string(kSyncBegin) + kCursorOff + kClearScreen + line + kSyncEnd;
}

}  // namespace quillmark
