/*
 * Checks the digit test over all 256 byte values and the repeating of a character for positive,
 * zero and negative counts.
 */
#include "platform/text/characters.h"

#include <gtest/gtest.h>

namespace quillmark {
namespace {

TEST(Characters, IsDigit_OnlyTheAsciiDigits) {
  // Where char is signed, the values from 128 up arrive as negative numbers and must still be
  // refused.
  for (int c = 0; c < 256; ++c) {
    EXPECT_EQ(IsDigit(static_cast<char>(c)), c >= '0' && c <= '9') << c;
  }
}

TEST(Characters, Repeat_CountsBelowOneGiveNothing) {
  EXPECT_EQ(Repeat(3, '\xCD'), "\xCD\xCD\xCD");
  EXPECT_EQ(Repeat(0, ' '), "");
  EXPECT_EQ(Repeat(-4, ' '), "");
}

}  // namespace
}  // namespace quillmark
