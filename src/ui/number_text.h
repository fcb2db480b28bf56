#pragma once
#include <string>

namespace quillmark {

// A number in the signed form the screen uses after labels such as " # Files:": a blank
// before zero or a positive number, a minus sign before a negative one.
inline std::string SignedText(long long value) {
  return (value >= 0 ? " " : "") + std::to_string(value);
}

}  // namespace quillmark
