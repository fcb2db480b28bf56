#pragma once
#include <string_view>

namespace quillmark {

// The number that the leading characters of a text spell: leading blanks skipped, then an
// optional sign, digits and one decimal point; 0 when there is none ("A" gives 0, "4.8" gives
// 4.8, "3x" gives 3).
double NumericValue(std::string_view text);

// NumericValue rounded to the nearest whole number, halves to the even one. Values beyond
// what a 16-bit integer holds stop at its limits, where DOS would have overflowed.
int WholeNumber(std::string_view text);

}  // namespace quillmark
