#include "platform/terminal/cursor_move.h"

namespace quillmark {
namespace {

constexpr int kLastColumn = 80;

std::string Vertical(int down) {
  if (down > 0) return Counted(down, 'B');
  if (down < 0) return Counted(-down, 'A');
  return "";
}

std::string Horizontal(int right) {
  if (right > 0) return Counted(right, 'C');
  if (right == -1) return "\b";
  if (right < 0) return Counted(-right, 'D');
  return "";
}

}  // namespace

std::string Counted(int count, char final) {
  return "\x1b[" + (count == 1 ? std::string() : std::to_string(count)) + final;
}

std::string AbsoluteMove(CursorPosition to) {
  return "\x1b[" + (to.row == 1 ? std::string() : std::to_string(to.row)) +
         (to.column == 1 ? std::string() : ";" + std::to_string(to.column)) + "H";
}

std::string CursorMove(std::optional<CursorPosition> from, CursorPosition to,
                       const std::optional<std::string>& rewrite) {
  if (from == to) return "";
  std::string best = AbsoluteMove(to);
  if (!from) return best;
  const auto consider = [&best](std::string move) {
    if (move.size() < best.size()) best = std::move(move);
  };
  const int down = to.row - from->row;
  // A line feed from a row above the last never scrolls; with the terminal's own output
  // processing it may bring a carriage return along, which the one before makes harmless.
  consider("\r" + Vertical(down) + Horizontal(to.column - 1));
  if (down > 0)
    consider("\r" + std::string(static_cast<std::size_t>(down), '\n') + Horizontal(to.column - 1));
  if (from->column <= kLastColumn) {
    consider(Vertical(down) + Horizontal(to.column - from->column));
    if (down == 0 && rewrite && to.column > from->column) consider(*rewrite);
  }
  return best;
}

}  // namespace quillmark
