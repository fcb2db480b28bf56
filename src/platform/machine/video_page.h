#pragma once
#include <array>
#include <cstdint>

namespace quillmark {

// One character cell of the text page: a CP437 character and its attribute byte
// (bits 0-3 foreground, 4-6 background, 7 blink).
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  // Set when the terminal shows another program's output here (after the command processor
  // ran); writing the cell makes it the program's own again.
  bool foreign = false;
  friend constexpr bool operator==(const Cell&, const Cell&) = default;
};

// How the text cursor shows: the two shapes the editors use, or not at all.
enum class CursorShape : std::uint8_t { Hidden, Underline, Block };

// The 80 x 25 colour text page the program writes, as it would write screen memory.
class VideoPage {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  static constexpr int kCells = kRows * kColumns;

  // Row and column are 1-based.
  Cell& At(int row, int column) {
    ++version_;
    return cells_[Index(row, column)];
  }
  const Cell& At(int row, int column) const { return cells_[Index(row, column)]; }

  // Cells in screen-memory order; writing past column 80 continues on the next row.
  std::array<Cell, kCells>& cells() {
    ++version_;
    return cells_;
  }
  const std::array<Cell, kCells>& cells() const { return cells_; }

  // Goes up whenever the cells are reached for writing, so that a page whose version and
  // cursor are those last shown needs no new frame.
  std::uint64_t version() const { return version_; }

  int cursorRow = 1;
  int cursorColumn = 1;
  CursorShape cursorShape = CursorShape::Hidden;

 private:
  static constexpr int Index(int row, int column) { return (row - 1) * kColumns + (column - 1); }
  std::array<Cell, kCells> cells_{};
  std::uint64_t version_ = 0;
};

}  // namespace quillmark
