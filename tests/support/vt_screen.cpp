/*
 * Interprets terminal output byte by byte and keeps the resulting cells, cursor and rendition for
 * tests to inspect. Feed hands each byte to Byte, whose state decides whether it belongs to an
 * escape, a control sequence, a UTF-8 character or plain text; finished pieces go to Print,
 * Control or Sequence. The state lives in the object, so a sequence or character may be split
 * between two calls of Feed.
 */
#include "support/vt_screen.h"

#include <stdexcept>

namespace quillmark::testing {

VtScreen::VtScreen(int columns, int rows)
    : columns_(columns), rows_(rows), cells_(static_cast<std::size_t>(columns * rows)) {}

const VtCell& VtScreen::At(int row, int column) const {
  // Row 2, column 1 on 80 columns is index 80. The index is not checked, so both arguments must
  // lie on the screen.
  return cells_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)];
}

void VtScreen::Feed(std::string_view bytes, const std::function<void()>& frameEnd) {
  for (const char c : bytes) Byte(static_cast<unsigned char>(c), frameEnd);
}

void VtScreen::Byte(unsigned char byte, const std::function<void()>& frameEnd) {
  switch (state_) {
    case State::Escape:
      if (byte == '[') {
        state_ = State::Csi;
        sequence_.clear();
      } else if (byte == '(' || byte == ')') {
        state_ = State::Designate;
        // Kept until the next byte, to tell G0 from G1.
        sequence_ = std::string(1, static_cast<char>(byte));
      } else {
        throw std::runtime_error("unknown escape " + std::string(1, static_cast<char>(byte)));
      }
      return;
    case State::Designate:
      if (byte != '0' && byte != 'B') throw std::runtime_error("unknown character set");
      (sequence_ == "(" ? g0LineDrawing_ : g1LineDrawing_) = byte == '0';
      state_ = State::Ground;
      return;
    case State::Csi:
      sequence_ += static_cast<char>(byte);
      // Bytes 0x40 to 0x7E end a control sequence; parameters and the blank before q lie below
      // that range.
      if (byte >= 0x40 && byte <= 0x7E) {
        state_ = State::Ground;
        Sequence(frameEnd);
      }
      return;
    case State::Ground:
      break;
  }
  if (!utf8_.empty() || byte >= 0x80) {
    utf8_ += static_cast<char>(byte);
    const unsigned char lead = static_cast<unsigned char>(utf8_[0]);
    // The lead byte gives the length: 0xE2 starts three bytes, so E2 95 94 is printed as one
    // glyph.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (utf8_.size() == length) {
      Print(utf8_);
      utf8_.clear();
    }
  } else if (byte == 0x1B) {
    state_ = State::Escape;
  } else if (byte < 0x20 || byte == 0x7F) {
    Control(byte);
  } else {
    Print(std::string(1, static_cast<char>(byte)));
  }
}

void VtScreen::Print(const std::string& glyph) {
  // A glyph in the last column leaves the cursor there, and the next one wraps first: on 80
  // columns the 81st lands in row 2, column 1.
  if (wrapPending_) {
    if (row_ == rows_) throw std::runtime_error("wrapped past the last row");
    column_ = 1;
    ++row_;
    wrapPending_ = false;
  }
  const bool set = shifted_ ? g1LineDrawing_ : g0LineDrawing_;
  // The VT100 shapes, and the arrows and the block that tmux and screen add to them.
  const bool lineDrawing = set && glyph.size() == 1 &&
                           ((glyph[0] >= 0x5F && glyph[0] <= 0x7E) ||
                            std::string_view("+,-.0").find(glyph[0]) != std::string_view::npos);
  VtCell& cell = cells_[static_cast<std::size_t>((row_ - 1) * columns_ + column_ - 1)];
  // The pen brings colours and attributes but also its own blank glyph, so glyph and set are
  // filled in after the copy.
  cell = pen_;
  cell.glyph = glyph;
  cell.lineDrawing = lineDrawing;
  last_ = glyph;
  if (column_ == columns_) {
    wrapPending_ = true;
  } else {
    ++column_;
  }
}

void VtScreen::NoWrapPending(const char* move) {
  if (wrapPending_) throw std::runtime_error(std::string(move) + " while waiting to wrap");
}

void VtScreen::Control(unsigned char byte) {
  switch (byte) {
    case '\r':
      column_ = 1;
      wrapPending_ = false;
      return;
    case '\n':
      if (row_ == rows_) throw std::runtime_error("a line feed scrolled");
      ++row_;
      wrapPending_ = false;
      return;
    case '\b':
      NoWrapPending("backspace");
      if (column_ > 1) --column_;
      return;
    case 0x07:  // the bell changes nothing on the screen
      return;
    case 0x0E:
      shifted_ = true;
      return;
    case 0x0F:
      shifted_ = false;
      return;
    default:
      throw std::runtime_error("unknown control byte " + std::to_string(byte));
  }
}

int VtScreen::Param(const std::vector<int>& params, std::size_t i, int otherwise) const {
  // An absent or zero parameter takes the default, so ESC [ H goes to row 1, column 1 and ESC [ 0
  // C moves by one.
  return i < params.size() && params[i] > 0 ? params[i] : otherwise;
}

void VtScreen::Erase(int from, int to) {
  VtCell blank;
  blank.bg = pen_.bg;  // bce
  for (int i = from; i < to; ++i) cells_[static_cast<std::size_t>(i)] = blank;
}

void VtScreen::Sequence(const std::function<void()>& frameEnd) {
  const char final = sequence_.back();
  const bool privateMode = sequence_[0] == '?';
  // For ?25h the body is 25: the question mark and the final byte are dropped.
  std::string body =
      sequence_.substr(privateMode ? 1 : 0, sequence_.size() - (privateMode ? 2 : 1));
  const bool space = !body.empty() && body.back() == ' ';
  if (space) body.pop_back();
  // Starting with one zero keeps params[0] valid for an empty body, so ESC [ m reads as a reset.
  std::vector<int> params{0};
  for (const char c : body) {
    if (c == ';') {
      params.push_back(0);
    } else if (c >= '0' && c <= '9') {
      params.back() = params.back() * 10 + (c - '0');
    } else {
      throw std::runtime_error("unknown sequence " + sequence_);
    }
  }
  const int here = (row_ - 1) * columns_ + column_ - 1;
  const int n = Param(params, 0, 1);
  if (privateMode) {
    if (final != 'h' && final != 'l') throw std::runtime_error("unknown mode " + sequence_);
    // Modes other than 25 and 2026 are accepted without effect, as is ?2026h.
    if (params[0] == 25) cursorShown_ = final == 'h';
    if (params[0] == 2026 && final == 'l' && frameEnd) frameEnd();
    return;
  }
  if (space) {
    if (final != 'q') throw std::runtime_error("unknown sequence " + sequence_);
    cursorStyle_ = params[0];
    return;
  }
  switch (final) {
    case 'H':
      row_ = std::min(Param(params, 0, 1), rows_);
      column_ = std::min(Param(params, 1, 1), columns_);
      break;
    case 'A':
      row_ = std::max(1, row_ - n);
      break;
    case 'B':
      row_ = std::min(rows_, row_ + n);
      break;
    case 'C':
      NoWrapPending("CUF");
      column_ = std::min(columns_, column_ + n);
      break;
    case 'D':
      NoWrapPending("CUB");
      column_ = std::max(1, column_ - n);
      break;
    case 'J':
      if (params[0] != 2) throw std::runtime_error("unknown erase " + sequence_);
      Erase(0, columns_ * rows_);
      break;
    case 'K':
      if (params[0] != 0) throw std::runtime_error("unknown erase " + sequence_);
      // Runs from the cursor's cell to the end of its row: from column 78 of 80, three cells.
      Erase(here, (row_ - 1) * columns_ + columns_);
      break;
    case 'X':
      Erase(here, std::min(here + n, row_ * columns_));
      break;
    case 'b': {
      const bool wasPending = wrapPending_;
      wrapPending_ = false;
      if (wasPending) throw std::runtime_error("a repeat while waiting to wrap");
      for (int i = 0; i < n; ++i) Print(last_);
      // Returns past the reset below, because a repeat that fills the last column must leave the
      // wrap pending.
      return;
    }
    case 'm':
      Graphics(params);
      // Colours do not move the cursor, so a pending wrap stays.
      return;
    default:
      throw std::runtime_error("unknown sequence " + sequence_);
  }
  wrapPending_ = false;
}

void VtScreen::Graphics(const std::vector<int>& params) {
  // Taken in order, so 0;1;31 clears the pen and then sets bold and red, while 31;0 ends with the
  // default pen.
  for (const int p : params) {
    if (p == 0) {
      pen_ = VtCell{};
    } else if (p == 1 || p == 22) {
      pen_.bold = p == 1;
    } else if (p == 5 || p == 25) {
      pen_.blink = p == 5;
    } else if (p == 7 || p == 27) {
      pen_.reverse = p == 7;
    } else if ((p >= 30 && p <= 37) || (p >= 90 && p <= 97) || p == 39) {
      pen_.fg = p;
    } else if ((p >= 40 && p <= 47) || p == 49) {
      pen_.bg = p;
    } else {
      throw std::runtime_error("unknown SGR " + std::to_string(p));
    }
  }
}

}  // namespace quillmark::testing
