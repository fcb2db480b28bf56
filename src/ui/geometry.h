#pragma once

namespace quillmark {

// Where a screen cell is: 1-based row and column.
struct Position {
  int row;
  int column;
};

// A rectangle of screen cells: 1-based rows and columns, every edge inclusive.
struct Rect {
  int top;
  int left;
  int bottom;
  int right;
};

}  // namespace quillmark
