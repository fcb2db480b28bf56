#pragma once
#include <string>
#include <vector>

#include "ui/colours.h"
#include "ui/console.h"
#include "ui/window.h"

namespace quillmark {

// Lists files in a pick list at (top, left) with marking on, under the title of their columns,
// showing at most `rows` lines at a time, until Enter. Each of `lines` is one file's 45-column
// line: name, size, date and time. Returns the marks, one per line; with no lines nothing is
// drawn and no marks come back.
std::vector<bool> FileListView(Console& console, int top, int left, Colours text,
                               Colours frameColours, Frame frame, int rows,
                               const std::vector<std::string>& lines);

}  // namespace quillmark
