#pragma once
#include <string>
#include <vector>

#include "ui/colours.h"
#include "ui/console.h"
#include "ui/window.h"

namespace quillmark {

struct PickListResult {
  int result = 1;           // the entry highlighted when Enter was pressed, 1 to the count
  std::vector<bool> marks;  // one per entry: whether it is marked
};

// Shows the entries of list (list[0] is entry 1) in a window at (top, left), its text `width`
// columns wide, a page of `rows` lines at a time (rows beyond the entries are dropped), with a
// scroll indicator and a highlight bar, until Enter. The entries are written in `items`, the
// frame, its divider and the indicator in `frameColours`. Marks are set with the space bar
// when `marking` is on; otherwise none can be set. The window stays on the screen.
PickListResult PickList(Console& console, int top, int left, Colours items, Colours frameColours,
                        Frame frame, int rows, int width, const std::vector<std::string>& list,
                        const std::string& title, bool marking);

}  // namespace quillmark
