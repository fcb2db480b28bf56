#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/printer/sheet_template.h"

namespace quillmark {

// The sizes of papers by their gLabels name ("A4", "US-Letter"), in inches.
struct GlabelsPaper {
  std::string id;
  double width = 0;
  double height = 0;
};

// What a gLabels template file holds that we can print on, and what we could not read.
struct GlabelsReading {
  std::vector<SheetTemplate> sheets;  // named SheetKey("BRAND PART"): avery-5196
  std::vector<std::string> problems;  // "Avery 1234: bad width 'x'"
};

// The papers of a gLabels paper-sizes.xml; those it cannot read left out.
std::vector<GlabelsPaper> ReadGlabelsPapers(std::string_view xml);

// The templates of one gLabels *-templates.xml whose labels are rectangles that hold a label
// of one of the stocks 1-6, standing or turned (StockFits): brand, part, paper (one of `papers`
// or its own size), the label's size and corners, and its first layout of cells; a template
// "equiv" to another of the file takes that one's geometry. A template with a bad value (a
// length that is not one, no label, cells off the paper) is left out and named in `problems`;
// one whose label is round, elliptical or a CD, or fits no stock, is left out silently. Each
// template's source is `source`.
GlabelsReading ReadGlabelsTemplates(std::string_view xml, const std::vector<GlabelsPaper>& papers,
                                    const std::string& source);

// The folder of gLabels' template database as Debian installs it (glabels-data).
constexpr char kGlabelsFolder[] = "/usr/share/libglabels-3.0/templates";

// Every template of the *-templates.xml files of `folder` (its paper-sizes.xml giving the
// papers), in order of name; the first of a name wins.
GlabelsReading GlabelsTemplatesIn(const std::string& folder);

}  // namespace quillmark
