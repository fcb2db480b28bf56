#include "vprinter/glabels_templates.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

namespace quillmark {
namespace {

// gLabels' units, in inches each; a length without one is in points.
struct Unit {
  std::string_view name;
  double inches;
};
constexpr Unit kUnits[] = {
    {"pt", 1.0 / 72}, {"in", 1}, {"mm", 1 / 25.4}, {"cm", 1 / 2.54}, {"pc", 12.0 / 72}};
constexpr double kLongest = 100;  // inches: more is no paper
constexpr int kMostCells = 100;   // across or down
// The figures of gLabels' templates are rounded, often to the millimetre or the point: cells
// that overlap or pass the paper's edge by as much still stand side by side on it.
constexpr double kRounding = 1 / 25.4;

struct DocumentFree {
  void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
using Document = std::unique_ptr<xmlDoc, DocumentFree>;

// Thrown for a value that is not one; the text names it.
struct BadValue {
  std::string text;
};

bool Named(const xmlNode* node, std::string_view name) {
  return node->type == XML_ELEMENT_NODE && reinterpret_cast<const char*>(node->name) == name;
}

std::optional<std::string> Attribute(const xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) return std::nullopt;
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

// The attribute `name`, which must be there.
std::string Needed(const xmlNode* node, const char* name) {
  std::optional<std::string> value = Attribute(node, name);
  if (!value) throw BadValue{std::string("no ") + name};
  return *value;
}

// A length attribute in inches: "2.625in", "189pt", "70mm", "166.5" (points). A unit without a
// number ("in", or nothing at all) is 0, as gLabels reads it: its database holds a few.
double Length(const xmlNode* node, const char* name, bool mayBeZero = false) {
  const std::string text = Needed(node, name);
  std::string_view number = text;
  double perUnit = kUnits[0].inches;
  for (const Unit& unit : kUnits) {
    if (number.ends_with(unit.name)) {
      number.remove_suffix(unit.name.size());
      perUnit = unit.inches;
      break;
    }
  }
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  const double inches = value * perUnit;
  if (number.empty() && mayBeZero) return 0;
  if (number.empty() || error != std::errc() || end != number.data() + number.size() ||
      !std::isfinite(inches) || inches < 0 || inches > kLongest || (!mayBeZero && inches == 0))
    throw BadValue{"bad " + std::string(name) + " '" + text + "'"};
  return inches;
}

int Cells(const xmlNode* node, const char* name) {
  const std::string text = Needed(node, name);
  int count = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (error != std::errc() || end != text.data() + text.size() || count < 1 || count > kMostCells)
    throw BadValue{"bad " + std::string(name) + " '" + text + "'"};
  return count;
}

const xmlNode* FirstChild(const xmlNode* node, std::string_view name) {
  for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
    if (Named(child, name)) return child;
  }
  return nullptr;
}

// The paper of a template: one of `papers`, or "Other" with the template's own size.
void ReadPaper(const xmlNode* node, const std::vector<GlabelsPaper>& papers, SheetTemplate& s) {
  const std::string id = Needed(node, "size");
  if (id == "Other" || id == "roll") {
    s.paperName = "other";
    s.paperWidth = Length(node, "width");
    s.paperHeight = Length(node, "height");
    return;
  }
  const auto paper = std::ranges::find(papers, id, &GlabelsPaper::id);
  if (paper == papers.end()) throw BadValue{"unknown paper '" + id + "'"};
  s.paperName = id;
  s.paperWidth = paper->width;
  s.paperHeight = paper->height;
}

// The label's geometry from its Label-rectangle and its first Layout; false for a label of
// another shape, which holds no rectangular label.
bool ReadLabel(const xmlNode* node, SheetTemplate& s) {
  const xmlNode* label = FirstChild(node, "Label-rectangle");
  if (label == nullptr) {
    for (const char* shape : {"Label-round", "Label-ellipse", "Label-cd"}) {
      if (FirstChild(node, shape) != nullptr) return false;
    }
    throw BadValue{"no label"};
  }
  s.labelWidth = Length(label, "width");
  s.labelHeight = Length(label, "height");
  s.cornerRadius = Attribute(label, "round") ? Length(label, "round", true) : 0;
  const xmlNode* layout = FirstChild(label, "Layout");
  if (layout == nullptr) throw BadValue{"no layout"};
  s.columns = Cells(layout, "nx");
  s.rows = Cells(layout, "ny");
  s.left = Length(layout, "x0", true);
  s.top = Length(layout, "y0", true);
  // A single column or row may give no pitch.
  s.pitchAcross = Attribute(layout, "dx") ? Length(layout, "dx", true) : s.labelWidth;
  s.pitchDown = Attribute(layout, "dy") ? Length(layout, "dy", true) : s.labelHeight;
  if (s.columns == 1) s.pitchAcross = std::max(s.pitchAcross, s.labelWidth);
  if (s.rows == 1) s.pitchDown = std::max(s.pitchDown, s.labelHeight);
  return true;
}

// The stocks whose labels the template's label holds.
std::vector<int> StocksHeld(const SheetTemplate& s) {
  std::vector<int> stocks;
  for (int stock = 1; stock <= 6; ++stock) {
    if (StockFits(stock, s.labelWidth, s.labelHeight)) stocks.push_back(stock);
  }
  return stocks;
}

}  // namespace

std::vector<GlabelsPaper> ReadGlabelsPapers(std::string_view xml) {
  const Document document(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "papers.xml",
                                        nullptr,
                                        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  std::vector<GlabelsPaper> papers;
  const xmlNode* root = document ? xmlDocGetRootElement(document.get()) : nullptr;
  if (root == nullptr) return papers;
  for (const xmlNode* node = root->children; node != nullptr; node = node->next) {
    if (!Named(node, "Paper-size")) continue;
    try {
      papers.push_back({Needed(node, "id"), Length(node, "width"), Length(node, "height")});
    } catch (const BadValue&) {
    }
  }
  return papers;
}

GlabelsReading ReadGlabelsTemplates(std::string_view xml, const std::vector<GlabelsPaper>& papers,
                                    const std::string& source) {
  GlabelsReading reading;
  if (xml.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    reading.problems.push_back("too large to read");
    return reading;
  }
  const Document document(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "templates.xml",
                                        nullptr,
                                        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  const xmlNode* root = document ? xmlDocGetRootElement(document.get()) : nullptr;
  if (root == nullptr || !Named(root, "Glabels-templates")) {
    reading.problems.push_back("not a gLabels template file");
    return reading;
  }
  std::map<std::string, SheetTemplate> byPart;  // of this file's brands, for "equiv"
  for (const xmlNode* node = root->children; node != nullptr; node = node->next) {
    if (!Named(node, "Template")) continue;
    const std::string brand = Attribute(node, "brand").value_or("");
    const std::string part = Attribute(node, "part").value_or("");
    const std::string title = brand + " " + part;
    try {
      if (brand.empty() || part.empty()) throw BadValue{"no brand or part"};
      SheetTemplate sheet;
      if (const std::optional<std::string> equiv = Attribute(node, "equiv")) {
        const auto same = byPart.find(brand + " " + *equiv);
        if (same == byPart.end()) continue;  // of a template left out
        sheet = same->second;
      } else {
        ReadPaper(node, papers, sheet);
        if (!ReadLabel(node, sheet)) continue;
        if (std::string problem = SheetGeometryProblem(sheet, kRounding); !problem.empty())
          throw BadValue{problem};
        sheet.stocks = StocksHeld(sheet);
        if (sheet.stocks.empty()) continue;
        sheet.stock = sheet.stocks.front();
      }
      sheet.name = SheetKey(title);
      sheet.source = source;
      sheet.description = Attribute(node, "_description")
                              .value_or(Attribute(node, "description").value_or(sheet.description));
      byPart[title] = sheet;
      reading.sheets.push_back(std::move(sheet));
    } catch (const BadValue& bad) {
      reading.problems.push_back(title + ": " + bad.text);
    }
  }
  return reading;
}

namespace {

std::string FileText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

GlabelsReading GlabelsTemplatesIn(const std::string& folder) {
  GlabelsReading all;
  std::vector<GlabelsPaper> papers = ReadGlabelsPapers(FileText(folder + "/paper-sizes.xml"));
  if (papers.empty()) {
    // The two papers every template file names, should the folder hold no paper sizes.
    papers = {{"A4", 210 / 25.4, 297 / 25.4}, {"US-Letter", 8.5, 11}};
  }
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().filename().string().ends_with("-templates.xml")) files.push_back(entry.path());
  }
  std::ranges::sort(files);
  std::map<std::string, SheetTemplate> byName;
  for (const std::filesystem::path& file : files) {
    GlabelsReading reading = ReadGlabelsTemplates(FileText(file), papers, file.string());
    for (SheetTemplate& sheet : reading.sheets) byName.try_emplace(sheet.name, std::move(sheet));
    for (std::string& problem : reading.problems)
      all.problems.push_back(file.string() + ": " + problem);
  }
  for (auto& [name, sheet] : byName) all.sheets.push_back(std::move(sheet));
  return all;
}

}  // namespace quillmark
