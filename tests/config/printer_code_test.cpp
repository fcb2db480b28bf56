/*
 * Checks that CodeToBytes turns each group of three digits into one byte, and what it makes of
 * short, oversized or malformed groups.
 */
#include "config/printer_code.h"

#include <gtest/gtest.h>

namespace quillmark {
namespace {

TEST(CodeToBytes, TurnsGroupsOfThreeDigitsIntoBytes) {
  struct Case {
    const char* codeText;
    std::string bytes;
  };
  // Only the low eight bits survive: 999 - 3 * 256 = 231, which is 0xE7, and -1 becomes 0xFF. A
  // short last group counts as it stands, so "0277" ends in byte 7.
  const Case kCases[] = {
      {"027072", "\x1B\x48"},
      {"027051015", "\x1B\x33\x0F"},
      {"0277", "\x1B\x07"},
      {"", ""},
      {"000", std::string(1, '\0')},
      {"255", "\xFF"},
      {"256", std::string(1, '\0')},  // only a file edited by hand holds these
      {"999", "\xE7"},
      {"27A", "\x1B"},
      {"-01", "\xFF"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.codeText);
    EXPECT_EQ(CodeToBytes(c.codeText), c.bytes);
  }
}

}  // namespace
}  // namespace quillmark
