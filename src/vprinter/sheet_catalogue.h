#pragma once
#include <string>
#include <vector>

#include "platform/printer/sheet_template.h"

namespace quillmark {

// Where the render tool finds templates: our own .sheet files (SheetFolders), which win on a
// name both have, and gLabels' database.
struct SheetPlaces {
  std::vector<std::string> folders;
  std::string glabelsFolder;  // empty for none
};

// The template NAME ("avery-5196", or "Avery 5196" as gLabels names it) of our own folders,
// else of gLabels', or what is wrong (FindSheetTemplate).
SheetReading FindAnySheet(const std::string& name, const SheetPlaces& places);

// Every template of both, by name, each name once.
std::vector<SheetTemplate> AllSheets(const SheetPlaces& places);

// One line a template that takes `stock` (any, for 0) and whose name, description or paper
// holds every one of `words` (in any case): name, paper, label size, labels a sheet, the
// stocks it takes and where it came from, separated by tabs, so that sort(1) and cut(1) read it.
std::string SheetListing(const std::vector<SheetTemplate>& sheets, int stock,
                         const std::vector<std::string>& words);

}  // namespace quillmark
