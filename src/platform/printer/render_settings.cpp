/*
 * Turns the text of settings into fields of a RenderOptions. A table pairs each name with a
 * function that parses the value and writes its field only when the value is accepted.
 * ApplyRenderSetting finds the row, runs its function and builds the refusal from the row's own
 * words. ApplyVirtualSettings cuts a port's list at its commas and hands the words to ApplyWords,
 * which joins a value that itself holds a comma before it calls ApplyRenderSetting. Settings take
 * effect as they are read, so those before a refused one stay in the options.
 */
#include "platform/printer/render_settings.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/printer/printer_calibration.h"
#include "platform/text/decimal_number.h"

namespace quillmark {
namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr double kMaxMargin = 4;  // inches

std::optional<double> Number(std::string_view text) {
  return DecimalNumber(text);
}

// A number from `low` to `high`.
std::optional<double> Within(std::string_view text, double low, double high) {
  // Both ends are allowed: with 0 and 4, "4" passes and "4.1" gives nothing.
  const std::optional<double> number = Number(text);
  if (!number || *number < low || *number > high) return std::nullopt;
  return number;
}

// A length in inches: "0.1", "0.1in" or "2.5mm".
std::optional<double> Inches(std::string_view text) {
  // The unit has to come off before Number sees the text: "2.54mm" becomes 2.54 / 25.4 = 0.1 inch.
  // Without a unit the number is already in inches.
  if (text.ends_with("mm")) {
    const std::optional<double> mm = Number(text.substr(0, text.size() - 2));
    return mm ? std::optional<double>(*mm / kMillimetresPerInch) : std::nullopt;
  }
  return Number(text.ends_with("in") ? text.substr(0, text.size() - 2) : text);
}

bool TakePaper(std::string_view value, RenderOptions& options) {
  const std::optional<Paper> paper = PaperNamed(value);
  if (paper) options.paper = *paper;
  return paper.has_value();
}

bool TakePins(std::string_view value, RenderOptions& options) {
  // The text itself is compared, not a number, so "24.0" is refused.
  if (value != "9" && value != "24") return false;
  options.pins = value == "9" ? 9 : 24;
  return true;
}

bool TakeMargin(std::string_view value, RenderOptions& options) {
  const std::optional<double> inches = Within(value, 0, kMaxMargin);
  if (inches) options.leftMargin = *inches;
  return inches.has_value();
}

bool TakeStock(std::string_view value, RenderOptions& options) {
  // The length is tested first, so value[0] is not read from an empty value. Stock 0 is refused
  // here because in the options it stands for no stock chosen.
  if (value.size() != 1 || value[0] < '1' || value[0] > '6') return false;
  options.stock = value[0] - '0';
  return true;
}

bool TakeSheet(std::string_view value, RenderOptions& options) {
  // Only an empty name is refused; whether there is such a template is not looked up here.
  if (value.empty()) return false;
  options.sheet = value;
  return true;
}

bool TakeStart(std::string_view value, RenderOptions& options) {
  const std::optional<double> cells = Within(value, 0, 1000);
  // Within gives a double, so a fraction has to be caught: 12.5 differs from its floor 12 and is
  // refused. The limit of 1000 keeps the cast to int in range.
  if (!cells || *cells != std::floor(*cells)) return false;
  options.start = static_cast<int>(*cells);
  return true;
}

bool TakeScale(std::string_view value, RenderOptions& options) {
  const std::optional<double> scale = Within(value, kMinScale, kMaxScale);
  if (scale) options.scale = *scale;
  return scale.has_value();
}

bool TakeRotation(std::string_view value, RenderOptions& options) {
  const std::optional<double> degrees = Within(value, -kMaxRotation, kMaxRotation);
  if (degrees) options.rotation = *degrees;
  return degrees.has_value();
}

bool TakePrinter(std::string_view value, RenderOptions& options) {
  // The path is thrown away: what counts is whether one can be formed from this name, with a fixed
  // home in place of the user's environment.
  if (!CalibrationPath({"HOME=/"}, std::string(value))) return false;
  options.printer = value;
  return true;
}

bool TakeOffset(std::string_view value, RenderOptions& options) {
  // Each half carries its own unit: "1mm,0" gives X = 1 / 25.4, about 0.039 inch, and Y = 0.
  const std::size_t comma = value.find(',');
  if (comma == std::string_view::npos) return false;
  const std::optional<double> x = Inches(value.substr(0, comma));
  const std::optional<double> y = Inches(value.substr(comma + 1));
  // Both halves are checked before either is stored, so a bad Y does not leave a new X behind.
  if (!x || !y || std::abs(*x) > kMaxOffset || std::abs(*y) > kMaxOffset) return false;
  options.offsetX = *x;
  options.offsetY = *y;
  return true;
}

struct Setting {
  std::string_view name;
  std::string_view wants;  // what its value must be, as the refusal says it
  bool (*take)(std::string_view value, RenderOptions& options);  // false when refused
  bool bare;  // a port may give the value alone, without "NAME="
  int words;  // the port's words its value spans (an offset's X and Y)
};
// The limits in the texts repeat by hand what the functions enforce, such as kMaxMargin for the
// margin, so the two must change together. Bare words are tried against the rows in this order.
constexpr Setting kSettings[] = {
    {"paper", "letter, a4 or continuous", TakePaper, true, 1},
    {"pins", "9 or 24", TakePins, true, 1},
    {"margin", "inches from 0 to 4", TakeMargin, false, 1},
    {"stock", "a label stock from 1 to 6", TakeStock, false, 1},
    {"sheet", "the name of a sheet template", TakeSheet, false, 1},
    {"start", "the number of cells already used (0 or more)", TakeStart, false, 1},
    {"scale", "a factor from 0.9 to 1.1", TakeScale, false, 1},
    {"rotation", "degrees from -1 to 1", TakeRotation, false, 1},
    {"printer", "the name of a calibrated printer", TakePrinter, false, 1},
    {"offset", "X,Y in inches or mm (2 inches at most)", TakeOffset, false, 2},
};

const Setting* SettingNamed(std::string_view name) {
  for (const Setting& setting : kSettings) {
    if (setting.name == name) return &setting;
  }
  return nullptr;
}

std::string Quoted(std::string_view word) {
  return "'" + std::string(word) + "'";
}

std::vector<std::string_view> Words(std::string_view settings) {
  std::vector<std::string_view> words;
  for (;;) {
    const std::size_t comma = settings.find(',');
    // At the last word `comma` is npos and substr takes all that is left. An empty text therefore
    // gives one empty word, not an empty list. The words are views into `settings`, which must
    // outlive them.
    words.push_back(settings.substr(0, comma));
    if (comma == std::string_view::npos) return words;
    settings.remove_prefix(comma + 1);
  }
}

// Applies the port's setting that starts at `words[i]`, advancing `i` past the words it
// spans. The reason when it is not one.
std::string ApplyWords(const std::vector<std::string_view>& words, std::size_t& i,
                       RenderOptions& options) {
  const std::string_view word = words[i++];
  const std::size_t equals = word.find('=');
  if (equals == std::string_view::npos) {
    for (const Setting& setting : kSettings) {
      // A function that refuses leaves the options alone, so a word can be offered to one row
      // after another: "24" is tried as a paper, then as pins.
      if (setting.bare && setting.take(word, options)) return {};
    }
    return "unknown setting " + Quoted(word);
  }
  const std::string_view name = word.substr(0, equals);
  const Setting* setting = SettingNamed(name);
  if (setting == nullptr) return "unknown setting " + Quoted(word);
  std::string value(word.substr(equals + 1));
  // "offset=1mm,0" arrives as the words "offset=1mm" and "0"; with `words` at 2 the loop runs once
  // and makes "1mm,0" again. When the list ends early the value stays "1mm", which TakeOffset
  // refuses for want of a comma.
  for (int more = setting->words - 1; more > 0 && i < words.size(); --more) {
    value += "," + std::string(words[i++]);
  }
  return ApplyRenderSetting(name, value, options);
}

}  // namespace

std::string ApplyRenderSetting(std::string_view name, std::string_view value,
                               RenderOptions& options) {
  const Setting* setting = SettingNamed(name);
  if (setting == nullptr) return "unknown setting " + Quoted(name);
  if (setting->take(value, options)) return {};
  return std::string(name) + " wants " + std::string(setting->wants) + ", not " + Quoted(value);
}

std::string ApplyVirtualSettings(std::string_view settings, RenderOptions& options) {
  const std::vector<std::string_view> words = Words(settings);
  // The loop has no step of its own: ApplyWords moves `i` on by at least one word, which is what
  // ends it.
  for (std::size_t i = 0; i < words.size();) {
    if (std::string problem = ApplyWords(words, i, options); !problem.empty()) return problem;
  }
  return {};
}

}  // namespace quillmark
