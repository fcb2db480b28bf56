/*
 * Compares the project's reading of decimal numbers with std::from_chars, over texts that are
 * plain, extreme or malformed, and then checks the writing of numbers as text. The two directions
 * meet in the last test, where a number written and read again must be the same double.
 */
#include "platform/text/decimal_number.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>

namespace quillmark {
namespace {

// What the C++ library's own reading of a decimal number gives: the reading to match, the
// same number to the last bit, and refusing the same texts.
std::optional<double> LibraryReading(std::string_view text) {
  double number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // Both conditions are needed. 1e400 sets a range error, while 12abc reads as 12 without an error
  // and is refused only because the reading stopped before the end of the text.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

TEST(DecimalNumber, ReadsWhatTheLibraryReadsAndRefusesTheRest) {
  // Covers signs, a missing digit on either side of the point, exponents, the limits of a double
  // and texts to refuse. The library itself takes no leading plus or blank, so \"+1\" and \" 1\"
  // belong to the refused ones.
  const char* const kTexts[] = {"0",
                                "1",
                                "-1",
                                "12.5",
                                "-0.25",
                                ".5",
                                "5.",
                                "-.5",
                                "0.1",
                                "2.54",
                                "1e3",
                                "1E-3",
                                "-2.5e+2",
                                "123456789012345678901234567890",
                                "0.30000000000000004",
                                "4.9e-324",
                                "1.7976931348623157e308",
                                "1e400",
                                "1e-400",
                                "",
                                "-",
                                ".",
                                "+1",
                                " 1",
                                "1 ",
                                "1.2.3",
                                "1e",
                                "1e+",
                                "e5",
                                "0x10",
                                "1x",
                                "inf",
                                "-inf",
                                "nan",
                                "infinity",
                                "--1",
                                "1-",
                                "1,5",
                                "00012",
                                "12abc"};
  for (const char* text : kTexts) {
    SCOPED_TRACE(text);
    const std::optional<double> ours = DecimalNumber(text);
    std::optional<double> library = LibraryReading(text);
    // The library reads inf and nan as valid values; they are turned into refusals here, so
    // DecimalNumber must refuse them too.
    if (library && !std::isfinite(*library)) library.reset();  // no number a setting takes
    ASSERT_EQ(ours.has_value(), library.has_value());
    if (ours) {
      // Compared exactly, not within a tolerance: a difference in the last bit is a failure.
      EXPECT_EQ(*ours, *library);
    }
  }
}

TEST(DecimalText, IsTheShortestTextThatReadsBackTheSame) {
  struct Case {
    double number;
    const char* text;
  };
  // 0.1 + 0.2 needs all its 17 digits, because 0.3 would read back as a different double. 1e20 is
  // written with an exponent, while 0.0001 stays in plain decimals.
  const Case kCases[] = {{0, "0"},
                         {1.5, "1.5"},
                         {-2.25, "-2.25"},
                         {0.1, "0.1"},
                         {1.0 / 3, "0.3333333333333333"},
                         {1e20, "1e+20"},
                         {0.0001, "0.0001"},
                         {25.4, "25.4"},
                         {0.1 + 0.2, "0.30000000000000004"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DecimalText(c.number), c.text);
    EXPECT_EQ(DecimalNumber(DecimalText(c.number)), c.number);
  }
}

}  // namespace
}  // namespace quillmark
