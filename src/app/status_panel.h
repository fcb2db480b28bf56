#pragma once
#include <string>

#include "records/catalogue.h"
#include "records/settings.h"
#include "ui/console.h"

namespace quillmark {

// What the status panel shows besides the settings and the catalogue.
struct PanelState {
  int copyCount = 1;
  std::string configName;
};

// Draws the whole status panel (rows 12-23).
void DrawStatusPanel(Console& console, const Settings& settings, const Catalogue& catalogue,
                     const PanelState& state);

// Draws only the five disk comment lines (rows 18-22).
void DrawCommentLines(Console& console, const DiskInfo& disk);

}  // namespace quillmark
