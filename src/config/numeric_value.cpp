#include "config/numeric_value.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/text/characters.h"
#include "platform/text/decimal_number.h"

namespace quillmark {
namespace {

constexpr double kSmallest = -32768;
constexpr double kLargest = 32767;

double RoundHalfToEven(double value) {
  const double lower = std::floor(value);
  const double fraction = value - lower;
  if (fraction > 0.5) return lower + 1;
  if (fraction < 0.5) return lower;
  // Even when half of it is whole. (Told with floor, which the compiler writes inline: fmod
  // would be one of the program's two calls into libm, a library loaded for them alone.)
  return std::floor(lower / 2) * 2 == lower ? lower : lower + 1;
}

}  // namespace

double NumericValue(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return 0;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') {
    negative = text[i] == '-';
    ++i;
  }
  // Only the part that spells a number is handed on, so the parser never sees "inf", an
  // exponent or a second sign.
  std::string number;
  bool digits = false;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (IsDigit(text[i])) {
      digits = true;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
    number += text[i];
  }
  if (!digits) return 0;
  if (number.front() == '.') number.insert(number.begin(), '0');
  const double value = DecimalNumber(number).value_or(0);
  return negative ? -value : value;
}

int WholeNumber(std::string_view text) {
  const double value = NumericValue(text);
  if (value <= kSmallest) return static_cast<int>(kSmallest);
  if (value >= kLargest) return static_cast<int>(kLargest);
  return static_cast<int>(RoundHalfToEven(value));
}

}  // namespace quillmark
