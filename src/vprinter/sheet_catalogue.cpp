/*
 * Gathers label sheet templates from two places, the program's own folders and a gLabels database,
 * to find one by name, merge them all or print a list as tab-separated lines. Both the search and
 * the merge read the own folders first, and that order makes an own template win over a gLabels
 * one of the same name. SheetListing reads no files: it filters and formats the vector it is
 * given.
 */
#include "vprinter/sheet_catalogue.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

#include "vprinter/glabels_templates.h"

namespace quillmark {
namespace {

std::string Lower(std::string text) {
  // tolower is undefined for negative values other than EOF, so each byte goes in as unsigned
  // char.
  std::ranges::transform(text, text.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// "2.75x2.75in"; a tape, as long as each label, by its width: "2.44in".
std::string Size(double width, double height) {
  char text[64];
  if (height == 0) {
    std::snprintf(text, sizeof text, "%.3gin", width);
  } else {
    std::snprintf(text, sizeof text, "%.3gx%.3gin", width, height);
  }
  return text;
}

std::string StockList(const std::vector<int>& stocks) {
  std::string text;
  for (const int stock : stocks) text += (text.empty() ? "" : ",") + std::to_string(stock);
  return text;
}

bool Matches(const SheetTemplate& sheet, const std::vector<std::string>& words) {
  const std::string haystack = Lower(sheet.name + " " + sheet.description + " " + sheet.paperName);
  // A word may match as a key, the form sheet.name is compared in, or as plain lower-case text. An
  // empty list of words matches any sheet.
  return std::ranges::all_of(words, [&](const std::string& word) {
    return haystack.find(SheetKey(word)) != std::string::npos ||
           haystack.find(Lower(word)) != std::string::npos;
  });
}

}  // namespace

SheetReading FindAnySheet(const std::string& name, const SheetPlaces& places) {
  SheetReading own = FindSheetTemplate(name, places.folders);
  // Only a result marked missing sends the search on to gLabels; any other is returned as it
  // stands.
  if (!own.missing || places.glabelsFolder.empty()) return own;
  const std::string key = SheetKey(name);
  for (SheetTemplate& sheet : GlabelsTemplatesIn(places.glabelsFolder).sheets) {
    if (sheet.name == key) return {std::move(sheet), {}};
  }
  own.problem += " nor in the gLabels templates of " + places.glabelsFolder;
  return own;
}

std::vector<SheetTemplate> AllSheets(const SheetPlaces& places) {
  std::map<std::string, SheetTemplate> byName;
  for (SheetTemplate& sheet : SheetTemplatesIn(places.folders)) {
    // try_emplace keeps the first template of a name, so the gLabels pass below can't replace an
    // own one; the map also sorts by name.
    byName.try_emplace(sheet.name, std::move(sheet));
  }
  if (!places.glabelsFolder.empty()) {
    for (SheetTemplate& sheet : GlabelsTemplatesIn(places.glabelsFolder).sheets) {
      byName.try_emplace(sheet.name, std::move(sheet));
    }
  }
  std::vector<SheetTemplate> sheets;
  for (auto& [name, sheet] : byName) sheets.push_back(std::move(sheet));
  return sheets;
}

std::string SheetListing(const std::vector<SheetTemplate>& sheets, int stock,
                         const std::vector<std::string>& words) {
  std::string listing;
  for (const SheetTemplate& sheet : sheets) {
    if ((stock != 0 && !sheet.Takes(stock)) || !Matches(sheet, words)) continue;
    const bool thermal = sheet.kind != PaperKind::Sheet;
    listing += sheet.name + "\t" + sheet.paperName + "\t" +
               Size(sheet.labelWidth, sheet.labelHeight) + "\t" +
               (thermal ? std::string("roll") : std::to_string(sheet.CellsPerSheet())) + "\t" +
               StockList(sheet.stocks) + "\t" + sheet.source + "\n";
  }
  return listing;
}

}  // namespace quillmark
