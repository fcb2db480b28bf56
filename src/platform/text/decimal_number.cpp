#include "platform/text/decimal_number.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/text/characters.h"

namespace quillmark {
namespace {

// Past the digits from `at` on; counts them in `count`.
std::size_t Digits(std::string_view text, std::size_t at, std::size_t& count) {
  count = 0;
  while (at < text.size() && IsDigit(text[at])) ++at, ++count;
  return at;
}

// Whether `text` is a decimal number as std::from_chars reads one: an optional minus, digits
// with at most one point among or around them (at least one digit), and an optional exponent.
bool SpellsADecimal(std::string_view text) {
  std::size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
  std::size_t whole = 0, fraction = 0, exponent = 0;
  at = Digits(text, at, whole);
  if (at < text.size() && text[at] == '.') at = Digits(text, at + 1, fraction);
  if (whole + fraction == 0) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    at = Digits(text, at, exponent);
    if (exponent == 0) return false;
  }
  return at == text.size();
}

}  // namespace

// strtod reads the same spelling the same way, correctly rounded; the program never leaves
// the C locale, so its point is ".".
std::optional<double> DecimalNumber(std::string_view text) {
  if (!SpellsADecimal(text)) return std::nullopt;
  const std::string terminated(text);
  errno = 0;
  const double number = std::strtod(terminated.c_str(), nullptr);
  // Too small for a double is no number either; one only too small for a whole double's
  // precision (subnormal) is read, as std::from_chars reads it.
  if (!std::isfinite(number) || (errno == ERANGE && number == 0)) return std::nullopt;
  return number;
}

std::string DecimalText(double number) {
  char text[32];
  for (int digits = 1;; ++digits) {
    const int length = std::snprintf(text, sizeof text, "%.*g", digits, number);
    const std::string written(text, static_cast<std::size_t>(length));
    // Seventeen digits tell every double apart.
    if (digits >= 17 || DecimalNumber(written) == number) return written;
  }
}

}  // namespace quillmark
