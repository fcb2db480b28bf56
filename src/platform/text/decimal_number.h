#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace quillmark {

// The number a text spells in decimal, as std::from_chars reads it ("-12.5", ".5", "2.54e-1";
// no blanks, no "+", no hexadecimal), correctly rounded; nothing for any other text, for a
// number too large or too small for a double, or for "inf" and "nan". Read without
// std::from_chars, whose reading of doubles (like its writing) brings libm into the program
// for none of its functions: a library to load at every start.
std::optional<double> DecimalNumber(std::string_view text);

// The shortest text DecimalNumber reads back as `number` (a finite one), "%g"'s form: "1.5",
// "0.0001", "1e+20". Written without std::to_chars, for the same reason.
std::string DecimalText(double number);

}  // namespace quillmark
