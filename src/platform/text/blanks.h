#pragma once
#include <string>
#include <string_view>

namespace quillmark {

// Screen and catalogue texts are padded with blanks; these take the padding off again.
inline std::string WithoutTrailingBlanks(std::string_view text) {
  return std::string(text.substr(0, text.find_last_not_of(' ') + 1));
}

inline std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? "" : WithoutTrailingBlanks(text.substr(first));
}

}  // namespace quillmark
