#pragma once
#include <string_view>

#include "ui/console.h"

namespace quillmark {

// Fills the rectangle (edges inclusive, 1-based) with blanks in fg on bg. Styles 1-4 frame
// it, 5-8 frame it as style - 4 with a black shadow one column left and one row below;
// style 0 only fills and ignores the title. The title is set into the top border at
// left + 3.
void DrawWindow(Console& console, int top, int left, int bottom, int right, int style, int fg,
                int bg, std::string_view title);

// A line across a framed window whose ends join the frame: styles 1-4 horizontal from
// (row1, column1) to (row1, column2), 5-8 vertical from (row1, column1) to (row2, column1).
void DrawDivider(Console& console, int row1, int column1, int row2, int column2, int style, int fg,
                 int bg);

}  // namespace quillmark
