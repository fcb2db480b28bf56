/*
 * Shows file lines in a pick list with a fixed width and title, and passes back just the marks
 * from its result.
 */
#include "ui/file_list_view.h"

#include "ui/pick_list.h"

namespace quillmark {
namespace {

constexpr int kLineWidth = 45;
// At 42 characters the title fits within the 45-column lines.
constexpr char kTitle[] = "[FileName  -   Size   -   Date   -   Time]";

}  // namespace

std::vector<bool> FileListView(Console& console, int top, int left, Colours text,
                               Colours frameColours, Frame frame, int rows,
                               const std::vector<std::string>& lines) {
  if (lines.empty()) return {};
  return PickList(console, {{top, left}, text, frameColours, frame, rows, kLineWidth, kTitle, true},
                  lines)
      .marks;
}

}  // namespace quillmark
