#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark {

// One line "key = value" of a small settings file (a sheet template, a printer's calibration),
// its key and value without the blanks around them; `value` is nothing on a line without '='.
struct SettingLine {
  int number = 0;  // counted from 1
  std::string key;
  std::optional<std::string> value;
};

// The lines of `text` that say something: what follows a '#' is a comment, blank lines are
// left out.
std::vector<SettingLine> SettingLines(std::string_view text);

// `text` without the blanks, tabs and carriage returns at its ends.
std::string_view Trimmed(std::string_view text);

}  // namespace quillmark
