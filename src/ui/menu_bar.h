#pragma once
#include <array>
#include <string>

#include "ui/colours.h"
#include "ui/console.h"

namespace quillmark {

// The main menu's texts: MenuText[m][k] for menu slot m (0-7) and row k (0-10). Row 0 is the
// title as shown in the bar, with its own spacing (" R)ead  "); its first character after the
// leading spaces is the menu's hot key. Rows 1-9 are the items, ending at the first empty one;
// row 10 is the help line. The menus end at the first empty title, so slot 7 stays empty.
using MenuText = std::array<std::array<std::string, 11>, 8>;

constexpr int kHelpRow = 10;

// The screen the menu bar is drawn over (its colours, and the background character, where a
// mouse press means nothing), the title in the bar's top border, the menu and item that open
// first (item 0 counts as 1), and whether a mouse is there.
struct MenuBarOptions {
  Colours screen;
  char shadeChar;
  std::string menuTitle;
  int reopenMenu = 0;
  int reopenItem = 0;
  bool mousePresent = false;
};

// Draws the menu bar as `options` say and runs it until a choice: returns 10 * menu + item, or
// -1 for Esc. The bar and the open pull-down stay on the screen.
int MenuBar(Console& console, const MenuText& menuText, const MenuBarOptions& options);

}  // namespace quillmark
