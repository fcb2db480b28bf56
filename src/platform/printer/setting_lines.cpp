/*
 * Splits the text of a small settings file into numbered keys and values, and leaves it to the
 * caller to judge unknown, repeated or missing ones.
 */
#include "platform/printer/setting_lines.h"

namespace quillmark {

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::vector<SettingLine> SettingLines(std::string_view text) {
  std::vector<SettingLine> lines;
  int number = 0;
  while (!text.empty()) {
    // Counted before blank and comment lines are skipped, so the number matches the line in the
    // file.
    ++number;
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? "" : text.substr(end + 1);
    const std::string_view content = Trimmed(line.substr(0, line.find('#')));
    if (content.empty()) continue;
    const std::size_t equals = content.find('=');
    SettingLine setting{number, std::string(Trimmed(content.substr(0, equals))), std::nullopt};
    // "key=" gives an empty value, which differs from no value at all.
    if (equals != std::string_view::npos) setting.value = Trimmed(content.substr(equals + 1));
    lines.push_back(std::move(setting));
  }
  return lines;
}

}  // namespace quillmark
