#pragma once
#include <optional>
#include <string>

namespace quillmark {

// Where the terminal cursor stands, 1-based. Column 81 is where a character written in
// column 80 leaves it: waiting to wrap, or in column 81 of a wider terminal; only a carriage
// return or an absolute move leaves it to a known column.
struct CursorPosition {
  int row;
  int column;
  friend bool operator==(const CursorPosition&, const CursorPosition&) = default;
};

// A control sequence with a count, the count left out when it is 1, which the terminal
// takes as its default: CSI n final.
std::string Counted(int count, char final);

// CUP to the cell, in its shortest form (the 1s left out).
std::string AbsoluteMove(CursorPosition to);

// The fewest bytes that bring the cursor to a cell: absolute, relative (CUF, CUB, CUU, CUD,
// backspace), from the row's start (CR, then LF or CUD and CUF), or, on the same row,
// `rewrite`: the bytes that draw the cells in between once more as they are, when given.
// An unknown position gets the absolute move.
std::string CursorMove(std::optional<CursorPosition> from, CursorPosition to,
                       const std::optional<std::string>& rewrite = std::nullopt);

}  // namespace quillmark
