#pragma once
#include <string>

#include "records/settings.h"
#include "ui/menu_bar.h"

namespace quillmark {

// The pull-down menus as the current settings make them: the Read item names the drive, the
// Format items show how many files fit on one label of the current stock.
MenuText BuildMenuText(const Settings& settings);

// The title bar: "╡ Quillmark v4.8 ╞" and a double line, 76 characters in all.
std::string MenuTitle();

}  // namespace quillmark
