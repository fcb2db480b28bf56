#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillmark {

// The glyph of one CP437 byte as UTF-8 (one terminal column wide).
std::string_view Cp437ToUtf8(std::uint8_t ch);
std::string Cp437ToUtf8(std::string_view text);

// The CP437 byte that shows a Unicode character; nothing when CP437 lacks it. Code points
// below 128 map to themselves.
std::optional<std::uint8_t> Cp437FromCodePoint(char32_t point);

// UTF-8 text as CP437 bytes; characters CP437 lacks are dropped.
std::string Utf8ToCp437(std::string_view text);
// The same, with `missing` standing for each character CP437 lacks.
std::string Utf8ToCp437(std::string_view text, char missing);

// The letters a-z upper-cased and every other byte kept, as BASIC's UCASE$ does it: the
// program's one case rule wherever DOS ignores the case of a letter.
constexpr char UpperCase(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
std::string UpperCase(std::string text);

}  // namespace quillmark
