#pragma once
#include <string>
#include <vector>

#include "ui/console.h"

namespace quillmark {

struct PickListResult {
  int result = 1;     // the entry highlighted when Enter was pressed, 1 to count
  std::string marks;  // count characters: "1" for a marked entry, "0" for an unmarked one
};

// Shows entries 1 to count of list (list[0] is entry 1) in a framed window at (top, left), a
// page of `rows` lines at a time (rows beyond count are dropped), with a scroll indicator and
// a highlight bar, until Enter. Marks set with the space bar when marks is "Y" (any case);
// otherwise none can be set. The window stays on the screen.
PickListResult PickList(Console& console, int top, int left, int itemFg, int frameFg, int bg,
                        int frameStyle, int count, int rows, int width,
                        const std::vector<std::string>& list, const std::string& title,
                        const std::string& marks);

}  // namespace quillmark
