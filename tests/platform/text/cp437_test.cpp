/*
 * Checks the conversion between CP437 bytes and UTF-8 in both directions, and an upper-casing that
 * changes ASCII letters only.
 */
#include "platform/text/cp437.h"

#include <gtest/gtest.h>

namespace quillmark {
namespace {

TEST(Cp437, GlyphsAndBack) {
  struct Case {
    std::uint8_t ch;
    const char* utf8;
  };
  // Codes 0x10, 0x11 and 127 are control codes in ASCII but have glyphs here, and 255 is the
  // no-break space, not a plain blank.
  for (const Case& c : {Case{'A', "A"}, Case{0x10, "►"}, Case{0x11, "◄"}, Case{130, "é"},
                        Case{177, "▒"}, Case{205, "═"}, Case{255, "\u00a0"}, Case{127, "⌂"}}) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Cp437ToUtf8(c.ch), c.utf8);
    EXPECT_EQ(Utf8ToCp437(c.utf8), std::string(1, static_cast<char>(c.ch)));
  }
}

TEST(Cp437, CharactersWithoutAGlyphAreDropped) {
  EXPECT_EQ(Utf8ToCp437("a€b"), "ab");
  EXPECT_EQ(Utf8ToCp437("x\xFFy"), "xy");  // malformed byte
}

TEST(Cp437, UpperCase_OnlyTheLettersAToZ) {
  for (int c = 0; c < 256; ++c) {
    const char ch = static_cast<char>(c);
    // Lower case lies 32 above upper case: 'a' is 97 and 'A' is 65.
    const char expected = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : ch;
    EXPECT_EQ(UpperCase(ch), expected) << c;
  }
  // CP437's own lower-case letters (\x81 \x84 \xA4) stay as they are.
  EXPECT_EQ(UpperCase(std::string("a:z\x81\x84\xA4{")), "A:Z\x81\x84\xA4{");
}

}  // namespace
}  // namespace quillmark
