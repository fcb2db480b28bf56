/*
 * Turns URL-encoded text into name and value pairs and answers lookups on them. DecodeForm cuts
 * the text at "&" and at the first "=" of a field, and Decoded then resolves the escapes in each
 * piece. FieldNumber gets its text through FieldValue, so both settle a repeated name by its first
 * field.
 */
#include "web/form_fields.h"

#include <charconv>

namespace quillmark {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Decoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
      continue;
    }
    // The bound keeps both digits inside the text: "%41" is 4 * 16 + 1 = 65, an "A", while "%4" at
    // the very end is copied as it stands.
    if (c == '%' && i + 2 < text.size()) {
      const int high = HexDigit(text[i + 1]), low = HexDigit(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += c;
  }
  return out;
}

}  // namespace

FormFields DecodeForm(std::string_view text) {
  FormFields fields;
  while (!text.empty()) {
    const std::size_t end = text.find('&');
    const std::string_view field = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (field.empty()) continue;
    const std::size_t equals = field.find('=');
    if (equals == std::string_view::npos) {
      fields.emplace_back(Decoded(field), "");
    } else {
      // Cut before decoding, so that an encoded separator stays data: "a=1%262" gives {a, 1&2}.
      fields.emplace_back(Decoded(field.substr(0, equals)), Decoded(field.substr(equals + 1)));
    }
  }
  return fields;
}

std::optional<std::string> FieldValue(const FormFields& fields, std::string_view name) {
  for (const auto& [key, value] : fields) {
    if (key == name) return value;
  }
  return std::nullopt;
}

std::optional<int> FieldNumber(const FormFields& fields, std::string_view name, int lowest,
                               int highest) {
  const std::optional<std::string> value = FieldValue(fields, name);
  // At most nine characters, so the largest number, 999999999, still fits an int.
  if (!value || value->empty() || value->size() > 9) return std::nullopt;
  int number = 0;
  const char* end = value->data() + value->size();
  const auto [last, error] = std::from_chars(value->data(), end, number);
  // from_chars stops at the first character that is no digit and accepts a minus, so "12x" and
  // "-0" have to be refused here.
  if (error != std::errc() || last != end || (*value)[0] == '-') return std::nullopt;
  if (number < lowest || number > highest) return std::nullopt;
  return number;
}

}  // namespace quillmark
