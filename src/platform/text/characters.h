#pragma once
#include <string>

namespace quillmark {

// The ASCII digits 0-9 only: no locale, and no other byte of CP437 counts.
constexpr bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// count copies of c; a count below 1 gives the empty text, so a width worked out from a text
// longer than its field pads with nothing.
inline std::string Repeat(int count, char c) {
  return std::string(count > 0 ? count : 0, c);
}

}  // namespace quillmark
