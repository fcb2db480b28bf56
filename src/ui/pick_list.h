#pragma once
#include <string>
#include <vector>

#include "ui/colours.h"
#include "ui/console.h"
#include "ui/geometry.h"
#include "ui/window.h"

namespace quillmark {

struct PickListResult {
  int result = 1;           // the entry highlighted when Enter was pressed, 1 to the count
  std::vector<bool> marks;  // one per entry: whether it is marked
};

// How a pick list looks: its window's top left corner, the colours of the entries and of the
// frame (its divider and the scroll indicator too), the frame, the lines of a page, the width
// of the entries' text, the title in the top border, and whether entries can be marked.
struct PickListOptions {
  Position topLeft;
  Colours items;
  Colours frameColours;
  Frame frame;
  int rows;
  int width;
  std::string title;
  bool marking = false;
};

// Shows the entries of list (list[0] is entry 1) in a window as `options` say, a page of
// options.rows lines at a time (rows beyond the entries are dropped), with a scroll indicator
// and a highlight bar, until Enter. Marks are set with the space bar when marking is on;
// otherwise none can be set. The window stays on the screen.
PickListResult PickList(Console& console, const PickListOptions& options,
                        const std::vector<std::string>& list);

}  // namespace quillmark
