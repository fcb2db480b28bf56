#include "platform/printer/sheet_template.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>

#include "platform/machine/environment.h"
#include "platform/machine/program_directory.h"

namespace quillmark {
namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr char kExtension[] = ".sheet";

// One key of a template file and where its value goes.
struct Field {
  std::string_view key;
  bool (*read)(std::string_view value, SheetTemplate& sheet);
};

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::optional<double> Number(std::string_view text) {
  double number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(number))
    return std::nullopt;
  return number;
}

bool Count(std::string_view value, int& count) {
  const std::optional<double> number = Number(value);
  if (!number || *number < 1 || *number > 100 || *number != std::floor(*number)) return false;
  count = static_cast<int>(*number);
  return true;
}

bool Length(std::string_view value, double& inches) {
  const bool mm = value.ends_with("mm");
  if (!mm && !value.ends_with("in")) return false;
  const std::optional<double> number = Number(value.substr(0, value.size() - 2));
  if (!number || *number < 0) return false;
  inches = mm ? *number / kMillimetresPerInch : *number;
  return true;
}

// Two lengths side by side: "0.125in 0.5in".
bool Lengths(std::string_view value, double& first, double& second) {
  const std::size_t blank = value.find_first_of(" \t");
  if (blank == std::string_view::npos) return false;
  return Length(value.substr(0, blank), first) && Length(Trimmed(value.substr(blank)), second);
}

constexpr Field kFields[] = {
    {"name",
     [](std::string_view v, SheetTemplate& s) {
       s.name = v;
       return !v.empty() && v.find_first_of("/ \t") == std::string_view::npos;
     }},
    {"paper",
     [](std::string_view v, SheetTemplate& s) {
       const std::optional<Paper> paper = PaperNamed(v);
       if (!paper || *paper == Paper::Continuous) return false;
       s.paper = *paper;
       return true;
     }},
    {"stock",
     [](std::string_view v, SheetTemplate& s) { return Count(v, s.stock) && s.stock <= 6; }},
    {"label-width", [](std::string_view v, SheetTemplate& s) { return Length(v, s.labelWidth); }},
    {"label-height", [](std::string_view v, SheetTemplate& s) { return Length(v, s.labelHeight); }},
    {"columns", [](std::string_view v, SheetTemplate& s) { return Count(v, s.columns); }},
    {"rows", [](std::string_view v, SheetTemplate& s) { return Count(v, s.rows); }},
    {"first-cell", [](std::string_view v, SheetTemplate& s) { return Lengths(v, s.left, s.top); }},
    {"pitch",
     [](std::string_view v, SheetTemplate& s) { return Lengths(v, s.pitchAcross, s.pitchDown); }},
    {"corner-radius",
     [](std::string_view v, SheetTemplate& s) { return Length(v, s.cornerRadius); }},
};

// What keeps the cells from standing side by side on the sheet, or nothing.
std::string GeometryProblem(const SheetTemplate& s) {
  constexpr double kSlack = 0.005;  // rounding of millimetre figures
  if (s.labelWidth <= 0 || s.labelHeight <= 0) return "the labels have no size";
  if (s.columns > 1 && s.pitchAcross + kSlack < s.labelWidth)
    return "the pitch across is less than a label's width";
  if (s.rows > 1 && s.pitchDown + kSlack < s.labelHeight)
    return "the pitch down is less than a label's height";
  const double right = s.left + (s.columns - 1) * s.pitchAcross + s.labelWidth;
  const double bottom = s.top + (s.rows - 1) * s.pitchDown + s.labelHeight;
  if (right > PaperWidth(s.paper) + kSlack || bottom > PaperHeight(s.paper) + kSlack) {
    return "cell " + std::to_string(s.CellsPerSheet()) + " is off the page";
  }
  return {};
}

// The folder above the running program's: the root of an installed tree, or the build tree.
std::string InstallRoot() {
  const std::string folder = ProgramDirectory();  // ends in "/": its parent is the folder itself
  return folder.empty() ? "." : std::filesystem::path(folder).parent_path().parent_path().string();
}

}  // namespace

SheetReading ReadSheetTemplate(const std::string& text) {
  SheetTemplate sheet;
  std::map<std::string_view, bool> seen;
  std::istringstream lines(text);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    const std::string_view content = Trimmed(std::string_view(line).substr(0, line.find('#')));
    if (content.empty()) continue;
    const std::size_t equals = content.find('=');
    const std::string_view key = Trimmed(content.substr(0, equals));
    const auto* field = std::ranges::find(kFields, key, &Field::key);
    const std::string where = "line " + std::to_string(number) + ": ";
    if (equals == std::string_view::npos || field == std::end(kFields))
      return {std::nullopt, where + "unknown key '" + std::string(key) + "'"};
    if (seen[field->key]) return {std::nullopt, where + "'" + std::string(key) + "' twice"};
    seen[field->key] = true;
    const std::string_view value = Trimmed(content.substr(equals + 1));
    if (!field->read(value, sheet))
      return {std::nullopt, where + "bad " + std::string(key) + " '" + std::string(value) + "'"};
  }
  for (const Field& field : kFields) {
    if (!seen[field.key]) return {std::nullopt, "no " + std::string(field.key)};
  }
  if (std::string problem = GeometryProblem(sheet); !problem.empty())
    return {std::nullopt, problem};
  return {sheet, {}};
}

double PaperWidth(Paper paper) {
  return paper == Paper::A4 ? 210 / kMillimetresPerInch : 8.5;
}

double PaperHeight(Paper paper) {
  return paper == Paper::A4 ? 297 / kMillimetresPerInch : 11;
}

std::vector<std::string> SheetFolders(const std::vector<std::string>& environment) {
  const std::optional<std::string> data =
      UserBaseDirectory(environment, "XDG_DATA_HOME", ".local/share");
  std::vector<std::string> folders;
  if (data) folders.push_back(*data + "/quillmark/sheets");
  folders.push_back(InstallRoot() + "/share/quillmark/sheets");
  return folders;
}

SheetReading FindSheetTemplate(const std::string& name, const std::vector<std::string>& folders) {
  if (name.empty() || name.find('/') != std::string::npos)
    return {std::nullopt, "no sheet template called '" + name + "'"};
  for (const std::string& folder : folders) {
    const std::string path = folder + "/" + name + kExtension;
    std::ifstream file(path, std::ios::binary);
    if (!file) continue;
    std::ostringstream text;
    text << file.rdbuf();
    SheetReading reading = ReadSheetTemplate(text.str());
    if (!reading.sheet) reading.problem = path + ": " + reading.problem;
    return reading;
  }
  std::string where;
  for (const std::string& folder : folders) where += (where.empty() ? "" : ", ") + folder;
  return {std::nullopt, "no sheet template called '" + name + "' in " + where};
}

}  // namespace quillmark
