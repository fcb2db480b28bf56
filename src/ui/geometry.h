#pragma once

namespace quillmark {

// A rectangle of screen cells: 1-based rows and columns, every edge inclusive.
struct Rect {
  int top;
  int left;
  int bottom;
  int right;
};

}  // namespace quillmark
