/*
 * Reads label templates from text files, checks that their measures agree, and fits them to one
 * stock. FindSheetTemplate turns a name into a file name and tries the folders in order;
 * ReadSheetTemplate passes each line to the table row of its key, then checks which keys the paper
 * needs and whether the labels fit. ForStock takes a template that has been read and returns a
 * copy turned, sized and scaled for the stock asked for. Lengths are held in inches throughout,
 * whatever unit the file uses.
 */
#include "platform/printer/sheet_template.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>

#include "platform/machine/environment.h"
#include "platform/machine/program_directory.h"
#include "platform/printer/setting_lines.h"
#include "platform/text/decimal_number.h"

namespace quillmark {
namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr char kExtension[] = ".sheet";
constexpr double kLongestLength = 100;  // inches: more is a slip of the pen
// The stocks' labels were measured in inches, the makers' labels often in millimetres: a label
// this much smaller than the stock's still holds all that a label of the stock prints.
constexpr double kFitSlack = 0.04;

// The labels of stocks 1-6 as they are printed: width along the print line. A sleeve's and an
// insert's are the cells they are cut from on continuous paper.
constexpr StockLabel kStockLabels[] = {{3.5, 15.0 / 16}, {4, 1 + 7.0 / 16}, {2.75, 2.75},
                                       {2.75, 2},        {8, 3 + 2.0 / 3},  {8, 5 + 2.0 / 3}};

// Which papers a key belongs to, and whether a template of that paper must have it.
enum Use : unsigned {
  OnSheets = 1,
  OnRolls = 2,
  OnTapes = 4,
  Everywhere = OnSheets | OnRolls | OnTapes,
  Thermal = OnRolls | OnTapes,
  // A bit apart from the papers' 1, 2 and 4, so it does not disturb the test for the paper: the
  // margins' use is 2 + 4 + 8 = 14, which belongs to a roll (14 & 2) and yet may be missing.
  Optional = 8,
};

// One key of a template file and where its value goes.
struct Field {
  std::string_view key;
  unsigned use;
  // On false the sheet may already be changed, as the name's row stores before it tests.
  // ReadSheetTemplate gives up the whole sheet then.
  bool (*read)(std::string_view value, SheetTemplate& sheet);
};

std::optional<double> Number(std::string_view text) {
  return DecimalNumber(text);
}

bool Count(std::string_view value, int& count) {
  const std::optional<double> number = Number(value);
  // Only whole numbers from 1 to 100 pass, so the cast below loses nothing: "2.5" and "0" are
  // refused.
  if (!number || *number < 1 || *number > 100 || *number != std::floor(*number)) return false;
  count = static_cast<int>(*number);
  return true;
}

bool Length(std::string_view value, double& inches) {
  const bool mm = value.ends_with("mm");
  // A unit is required here, even for zero: "0in" passes, "0" does not.
  if (!mm && !value.ends_with("in")) return false;
  const std::optional<double> number = Number(value.substr(0, value.size() - 2));
  if (!number || *number < 0) return false;
  inches = mm ? *number / kMillimetresPerInch : *number;
  // The limit is tested after the conversion: "3000mm" is about 118 inches and is refused, though
  // `inches` has been written.
  return inches <= kLongestLength;
}

// Two lengths side by side: "0.125in 0.5in".
bool Lengths(std::string_view value, double& first, double& second) {
  const std::size_t blank = value.find_first_of(" \t");
  if (blank == std::string_view::npos) return false;
  // The second half is trimmed, so several blanks may stand between the two lengths.
  return Length(value.substr(0, blank), first) && Length(Trimmed(value.substr(blank)), second);
}

// The stocks a template takes, "3" or "1 2 4": each once.
bool Stocks(std::string_view value, std::vector<int>& stocks) {
  stocks.clear();
  for (std::string_view rest = value; !rest.empty();) {
    const std::size_t blank = rest.find_first_of(" \t");
    int stock = 0;
    // Count alone would let numbers up to 100 through, so the highest stock is tested here. "1 2
    // 1" fails at its third word. The order of the file is kept, because the first stock becomes
    // the template's default.
    if (!Count(rest.substr(0, blank), stock) || stock > 6 || std::ranges::count(stocks, stock))
      return false;
    stocks.push_back(stock);
    rest = blank == std::string_view::npos ? "" : Trimmed(rest.substr(blank));
  }
  return !stocks.empty();
}

struct PaperWord {
  std::string_view name;
  PaperKind kind;
};
constexpr PaperWord kPaperWords[] = {{"letter", PaperKind::Sheet},
                                     {"a4", PaperKind::Sheet},
                                     {"roll", PaperKind::Roll},
                                     {"tape", PaperKind::Tape}};

// The checks at the end of ReadSheetTemplate go through the rows in this order, so it decides
// which missing or misplaced key is reported first.
constexpr Field kFields[] = {
    {"name", Everywhere,
     [](std::string_view v, SheetTemplate& s) {
       s.name = v;
       return !v.empty() && v.find_first_of("/ \t") == std::string_view::npos;
     }},
    {"paper", Everywhere,
     [](std::string_view v, SheetTemplate& s) {
       const auto* word = std::ranges::find(kPaperWords, v, &PaperWord::name);
       if (word == std::end(kPaperWords)) return false;
       s.paperName = v;
       s.kind = word->kind;
       // Only a sheet's size follows from its paper's name. That of a roll or tape is its label's,
       // which may come on a later line, so ThermalProblem sets it once all lines are read.
       if (s.kind == PaperKind::Sheet) {
         const Paper paper = v == "a4" ? Paper::A4 : Paper::Letter;
         s.paperWidth = PaperWidth(paper);
         s.paperHeight = PaperHeight(paper);
       }
       return true;
     }},
    {"stock", Everywhere, [](std::string_view v, SheetTemplate& s) { return Stocks(v, s.stocks); }},
    {"label-width", Everywhere,
     [](std::string_view v, SheetTemplate& s) { return Length(v, s.labelWidth); }},
    {"label-height", OnSheets | OnRolls,
     [](std::string_view v, SheetTemplate& s) { return Length(v, s.labelHeight); }},
    {"columns", OnSheets, [](std::string_view v, SheetTemplate& s) { return Count(v, s.columns); }},
    {"rows", OnSheets, [](std::string_view v, SheetTemplate& s) { return Count(v, s.rows); }},
    {"first-cell", OnSheets,
     [](std::string_view v, SheetTemplate& s) { return Lengths(v, s.left, s.top); }},
    {"pitch", OnSheets,
     [](std::string_view v, SheetTemplate& s) { return Lengths(v, s.pitchAcross, s.pitchDown); }},
    {"corner-radius", Everywhere,
     [](std::string_view v, SheetTemplate& s) { return Length(v, s.cornerRadius); }},
    {"resolution", Thermal,
     [](std::string_view v, SheetTemplate& s) {
       // 0 marks a resolution that is not one of the two.
       s.resolution = v == "203" ? 203 : v == "300" ? 300 : 0;
       return s.resolution != 0;
     }},
    {"margins", Thermal | Optional,
     [](std::string_view v, SheetTemplate& s) {
       // The file gives the edges in this order: top, right, bottom, left. With fewer than four
       // lengths, Length meets an empty text and refuses it for want of a unit; a fifth is left
       // over in `v` and fails the last test.
       double* const edges[] = {&s.marginTop, &s.marginRight, &s.marginBottom, &s.marginLeft};
       for (double* edge : edges) {
         const std::size_t blank = v.find_first_of(" \t");
         if (!Length(v.substr(0, blank), *edge)) return false;
         v = blank == std::string_view::npos ? "" : Trimmed(v.substr(blank));
       }
       return v.empty();
     }},
};

unsigned UseOf(PaperKind kind) {
  return kind == PaperKind::Sheet ? OnSheets : kind == PaperKind::Roll ? OnRolls : OnTapes;
}

// A roll or tape as the page of one label at its origin, and what of its stocks it cannot take.
std::string ThermalProblem(SheetTemplate& s) {
  // One column and one row make a roll or tape a grid of a single cell, like a sheet with one
  // label. A tape has no label-height key: ForStock works out its height from the stock.
  s.columns = s.rows = 1;
  s.paperWidth = s.labelWidth;
  s.paperHeight = s.labelHeight;
  for (const int stock : s.stocks) {
    // A tape may carry the label turned, so the shorter side decides: stock 1 is 3.5 by 0.9375
    // inches, and a tape of 0.9375 * 0.96 = 0.9 inch takes it.
    const StockLabel label = StockLabelSize(stock);
    // A tape is as long as the label wants: only its width counts.
    const bool fits = s.kind == PaperKind::Tape
                          ? s.labelWidth >= std::min(label.width, label.height) * (1 - kFitSlack)
                          : StockFits(stock, s.labelWidth, s.labelHeight).has_value();
    if (!fits) return "a label of stock " + std::to_string(stock) + " does not fit";
  }
  return {};
}

std::string Dimension(double number) {
  char text[32];
  // Four significant digits without trailing zeros: 8.26772 gives "8.268" and 4 gives "4".
  std::snprintf(text, sizeof text, "%.4g", number);
  return text;
}

// The folder above the running program's: the root of an installed tree, or the build tree.
std::string InstallRoot() {
  const std::string folder = ProgramDirectory();  // ends in "/": its parent is the folder itself
  // From "/opt/app/bin/" the first parent_path only drops the last slash, and the second gives
  // "/opt/app".
  return folder.empty() ? "." : std::filesystem::path(folder).parent_path().parent_path().string();
}

}  // namespace

SheetReading ReadSheetTemplate(const std::string& text) {
  SheetTemplate sheet;
  // The keys are views of the table's own texts, which outlast the loop; the text of line.key does
  // not. Asking for a key that was not read adds it as false.
  std::map<std::string_view, bool> seen;
  for (const SettingLine& line : SettingLines(text)) {
    const auto* field = std::ranges::find(kFields, line.key, &Field::key);
    const std::string where = "line " + std::to_string(line.number) + ": ";
    // A line without '=' is refused here too, under the same words, so the value can be read
    // without a test further down.
    if (!line.value || field == std::end(kFields))
      return {std::nullopt, where + "unknown key '" + line.key + "'"};
    if (seen[field->key]) return {std::nullopt, where + "'" + line.key + "' twice"};
    seen[field->key] = true;
    if (!field->read(*line.value, sheet))
      return {std::nullopt, where + "bad " + line.key + " '" + *line.value + "'"};
  }
  // Tested before the other keys, because the paper decides which of them are needed and which are
  // out of place.
  if (!seen["paper"]) return {std::nullopt, "no paper"};
  const unsigned use = UseOf(sheet.kind);
  for (const Field& field : kFields) {
    // On a roll, "columns" gives 1 & 2 = 0: it does not belong, and is refused if the file has it.
    const bool belongs = (field.use & use) != 0;
    if (belongs && !(field.use & Optional) && !seen[field.key])
      return {std::nullopt, "no " + std::string(field.key)};
    if (!belongs && seen[field.key])
      return {std::nullopt, std::string(field.key) + " is not for paper " + sheet.paperName};
  }
  // ThermalProblem also fills in the page and the grid, so it has to run before the sheet is
  // returned, not only for its answer.
  std::string problem =
      sheet.kind == PaperKind::Sheet ? SheetGeometryProblem(sheet) : ThermalProblem(sheet);
  if (!problem.empty()) return {std::nullopt, problem};
  // There is a first stock: the key is required for every paper, and Stocks refuses an empty list.
  sheet.stock = sheet.stocks.front();
  return {sheet, {}};
}

std::string SheetGeometryProblem(const SheetTemplate& s, double kSlack) {
  if (s.labelWidth <= 0 || s.labelHeight <= 0) return "the labels have no size";
  // With a single column the pitch across places nothing, so it may be smaller than the label; the
  // same holds for rows.
  if (s.columns > 1 && s.pitchAcross + kSlack < s.labelWidth)
    return "the pitch across is less than a label's width";
  if (s.rows > 1 && s.pitchDown + kSlack < s.labelHeight)
    return "the pitch down is less than a label's height";
  // The far edges of the last cell, beyond which no other cell reaches. Three columns from 0.1875
  // with a pitch of 2.75 and labels 2.625 wide end at 0.1875 + 2 * 2.75 + 2.625 = 8.3125, inside
  // letter's 8.5.
  const double right = s.left + (s.columns - 1) * s.pitchAcross + s.labelWidth;
  const double bottom = s.top + (s.rows - 1) * s.pitchDown + s.labelHeight;
  if (right > s.paperWidth + kSlack || bottom > s.paperHeight + kSlack) {
    return "cell " + std::to_string(s.CellsPerSheet()) + " is off the page";
  }
  return {};
}

bool SheetTemplate::Takes(int s) const {
  return std::ranges::count(stocks, s) != 0;
}

StockLabel StockLabelSize(int stock) {
  // A size of 0 by 0 stands for a stock outside 1 to 6; StockFits recognises it by its width.
  return stock >= 1 && stock <= 6 ? kStockLabels[stock - 1] : StockLabel{0, 0};
}

// The answer has three states: false when the label fits upright, true when it fits only turned,
// nothing when it does not fit. Callers asking whether it fits must use has_value. Stock 2, 4 by
// 1.4375 inches, on a label 1.5 wide and 4 high fails upright (1.5 < 3.84) but fits turned (1.5 >=
// 1.38 and 4 >= 3.84), so the answer is true.
std::optional<bool> StockFits(int stock, double width, double height) {
  const StockLabel label = StockLabelSize(stock);
  if (label.width <= 0) return std::nullopt;
  const auto holds = [](double have, double want) { return have >= want * (1 - kFitSlack); };
  if (holds(width, label.width) && holds(height, label.height)) return false;
  if (holds(width, label.height) && holds(height, label.width)) return true;
  return std::nullopt;
}

namespace {

// A roll's one cell drawn smaller by as much as keeps it inside what its printers print, and
// moved in from the edges they cannot print.
SheetTemplate FittedInMargins(SheetTemplate s) {
  const double across = s.paperWidth - s.marginLeft - s.marginRight;
  const double down = s.paperHeight - s.marginTop - s.marginBottom;
  // Margins that leave no room would make the scale zero or negative, and the divisions below
  // depend on it, so the sheet is returned as it came.
  if (across <= 0 || down <= 0) return s;
  // The smaller ratio holds for both directions, and 1 keeps the cell from growing. A page 4
  // inches wide with 0.1 at the left and right has 3.8 left, so the fit is at most 0.95.
  s.fit = std::min({1.0, across / s.paperWidth, down / s.paperHeight});
  // Divided by the scale so that, multiplied by it again, the distance is the margin itself: 0.1 /
  // 0.95 * 0.95 = 0.1.
  s.left = s.marginLeft / s.fit;
  s.top = s.marginTop / s.fit;
  return s;
}

}  // namespace

SheetTemplate ForStock(const SheetTemplate& sheet, int stock) {
  SheetTemplate s = sheet;
  // A stock the template does not take is replaced by its first one, without a complaint; with no
  // stocks at all it is 0, whose label has no size.
  if (!s.Takes(stock)) stock = s.stocks.empty() ? 0 : s.stocks.front();
  s.stock = stock;
  const StockLabel label = StockLabelSize(stock);
  if (s.kind == PaperKind::Tape) {
    // Across the tape when it is wide enough, else along it; cut as long as the label and
    // what its printers cannot print before and after it.
    s.turned = label.width > s.labelWidth * (1 + kFitSlack);
    // Stock 1, 3.5 inches wide, on a 2 inch tape exceeds 2 * 1.04 = 2.08 and is turned: with
    // margins of 0.1 before and after, the piece is 3.7 long. On a 4 inch tape it stays upright
    // and takes 0.9375 + 0.2 = 1.1375.
    s.labelHeight = s.paperHeight =
        (s.turned ? label.width : label.height) + s.marginTop + s.marginBottom;
    s.pitchDown = s.labelHeight;
    return FittedInMargins(s);
  }
  // A stock that fits neither way is left upright. This can happen on a sheet, since only rolls
  // and tapes are checked against their stocks when read.
  s.turned = StockFits(stock, s.labelWidth, s.labelHeight).value_or(false);
  if (s.kind == PaperKind::Sheet) return s;
  return FittedInMargins(s);
}

double PaperWidth(Paper paper) {
  // Every paper but A4 counts as letter here, continuous included.
  return paper == Paper::A4 ? 210 / kMillimetresPerInch : 8.5;
}

double PaperHeight(Paper paper) {
  return paper == Paper::A4 ? 297 / kMillimetresPerInch : 11;
}

std::vector<std::string> SheetFolders(const std::vector<std::string>& environment) {
  const std::optional<std::string> data =
      UserBaseDirectory(environment, "XDG_DATA_HOME", ".local/share");
  std::vector<std::string> folders;
  // The user's folder goes first, so a template there hides an installed one with the same file
  // name. Without a user folder only the installed one is searched.
  if (data) folders.push_back(*data + "/quillmark/sheets");
  folders.push_back(InstallRoot() + "/share/quillmark/sheets");
  return folders;
}

std::string SheetKey(std::string_view name) {
  std::string key;
  for (const char c : Trimmed(name)) {
    const bool blank = c == ' ' || c == '\t';
    // A run of blanks gives a single '-': "Avery  5196" becomes "avery-5196". A blank right after
    // a '-' of the name itself is dropped too.
    if (blank && key.ends_with('-')) continue;
    key += blank ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return key;
}

namespace {

// The template of the file at `path`; nothing when there is none to read.
std::optional<SheetReading> ReadSheetFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  // Nothing is returned only when the file cannot be opened. One that opens but is wrong gives a
  // reading with its problem, so the caller can tell the two apart.
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  SheetReading reading = ReadSheetTemplate(text.str());
  if (!reading.sheet) reading.problem = path + ": " + reading.problem;
  if (reading.sheet) reading.sheet->source = path;
  return reading;
}

}  // namespace

SheetReading FindSheetTemplate(const std::string& name, const std::vector<std::string>& folders) {
  const std::string key = SheetKey(name);
  // A '/' would lead the path out of the folder being searched, so such a name is refused before a
  // file is opened.
  if (key.empty() || key.find('/') != std::string::npos)
    return {std::nullopt, "no sheet template called '" + name + "'"};
  for (const std::string& folder : folders) {
    // The first folder that has the file settles the matter, even when its template is wrong: the
    // problem is returned and later folders are not tried.
    if (std::optional<SheetReading> reading = ReadSheetFile(folder + "/" + key + kExtension))
      return *reading;
  }
  std::string where;
  for (const std::string& folder : folders) where += (where.empty() ? "" : ", ") + folder;
  // The third member is set only here, where the name could be looked up but no folder had its
  // file.
  return {std::nullopt, "no sheet template called '" + name + "' in " + where, true};
}

std::vector<SheetTemplate> SheetTemplatesIn(const std::vector<std::string>& folders) {
  std::map<std::string, SheetTemplate> byName;
  for (const std::string& folder : folders) {
    std::error_code error;
    // With `error` given, a folder that cannot be opened counts as empty instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      if (entry.path().extension() != kExtension) continue;
      // Listed under the file's name, by which FindSheetTemplate looks it up, and not under the
      // name inside the template.
      const std::string key = entry.path().stem().string();
      if (byName.contains(key)) continue;
      const std::optional<SheetReading> reading = ReadSheetFile(entry.path().string());
      if (reading && reading->sheet) byName.emplace(key, *reading->sheet);
    }
  }
  std::vector<SheetTemplate> sheets;
  // The map has sorted the templates by file name, and the list keeps that order.
  for (auto& [key, sheet] : byName) sheets.push_back(std::move(sheet));
  return sheets;
}

std::string MediaName(const std::string& name, double width, double height) {
  constexpr double kSlack = 0.02;  // inch
  // Sizes converted from millimetres seldom match exactly, so they are compared with a little
  // slack. Width and height are not exchanged: letter lying on its side gets a name of its own.
  const auto near = [](double a, double b) { return std::abs(a - b) < kSlack; };
  if (near(width, 8.5) && near(height, 11)) return "na_letter_8.5x11in";
  if (near(width, PaperWidth(Paper::A4)) && near(height, PaperHeight(Paper::A4)))
    return "iso_a4_210x297mm";
  // A PWG name holds lower-case letters, digits, '-' and '.' between its '_'.
  std::string word;
  for (const char c : SheetKey(name)) {
    // An '_' in the name would look like the end of a part, so it becomes '-' like other signs.
    // "Avery 5196" at 2.75 by 2.75 gives "oe_avery-5196_2.75x2.75in".
    word += std::isalnum(static_cast<unsigned char>(c)) || c == '.' ? c : '-';
  }
  return "oe_" + (word.empty() ? std::string("label") : word) + "_" + Dimension(width) + "x" +
         Dimension(height) + "in";
}

}  // namespace quillmark
