#include "labels/format_picture.h"

namespace quillmark {
namespace {

// The width of the string field that starts at `start` ("\", blanks, "\"), or 0 when no
// field starts there.
std::size_t StringFieldWidth(std::string_view picture, std::size_t start) {
  if (picture[start] != '\\') return 0;
  std::size_t end = start + 1;
  while (end < picture.size() && picture[end] == ' ') ++end;
  return end < picture.size() && picture[end] == '\\' ? end - start + 1 : 0;
}

// The width of the number field that starts at `start`: "#" characters with "," between
// them (a "," after the last "#" is literal text), or 0 when no field starts there.
std::size_t NumberFieldWidth(std::string_view picture, std::size_t start) {
  if (picture[start] != '#') return 0;
  std::size_t width = 0;
  for (std::size_t i = start; i < picture.size() && (picture[i] == '#' || picture[i] == ','); ++i) {
    if (picture[i] == '#') width = i - start + 1;
  }
  return width;
}

std::string StringField(const std::string& text, std::size_t width) {
  std::string field = text.substr(0, width);
  field.resize(width, ' ');
  return field;
}

std::string Digits(std::int64_t number, bool separators) {
  // The sign is kept apart so that the largest negative number has digits too.
  const std::string plain = std::to_string(number);
  const bool negative = plain[0] == '-';
  const std::string_view digits = std::string_view(plain).substr(negative ? 1 : 0);
  std::string text = negative ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (separators && i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

std::string NumberField(std::int64_t number, std::string_view field) {
  const std::string text = Digits(number, field.find(',') != std::string_view::npos);
  if (text.size() > field.size()) return "%" + text;
  return std::string(field.size() - text.size(), ' ') + text;
}

}  // namespace

std::string FormatPicture(std::string_view picture, const std::vector<PictureValue>& values) {
  std::string out;
  auto value = values.begin();
  std::size_t i = 0;
  while (i < picture.size()) {
    const std::size_t textWidth = StringFieldWidth(picture, i);
    const std::size_t numberWidth = NumberFieldWidth(picture, i);
    if (textWidth == 0 && numberWidth == 0) {
      out += picture[i++];
      continue;
    }
    if (value == values.end()) break;
    if (textWidth > 0) {
      out += StringField(std::get<std::string>(*value), textWidth);
      i += textWidth;
    } else {
      out += NumberField(std::get<std::int64_t>(*value), picture.substr(i, numberWidth));
      i += numberWidth;
    }
    ++value;
  }
  return out;
}

}  // namespace quillmark
