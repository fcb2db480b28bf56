/*
 * Checks the conversion of typed UTF-8 into CP437 text, which refuses the whole text when one
 * character will not do, and the test for control bytes.
 */
#include "platform/text/typed_text.h"

#include <gtest/gtest.h>

namespace quillmark {
namespace {

TEST(TypedText, TakesWhatAFieldTakesAsTypedAndNothingElse) {
  struct Case {
    const char* name;
    std::string utf8;
    std::optional<std::string> typed;
  };
  const Case cases[] = {
      {"plain", "Games 1993", "Games 1993"},
      {"CP437 letters and lines", "caf\xC3\xA9 \xE2\x94\x80", "caf\x82 \xC4"},
      {"empty", "", ""},
      {"escape", "reset\x1B@", std::nullopt},
      {"form feed", "page\fout", std::nullopt},
      {"line feed", "two\nlines", std::nullopt},
      {"carriage return", "over\rprint", std::nullopt},
      {"tab", "a\tb", std::nullopt},
      {"delete", "a\x7F", std::nullopt},
      {"NUL", std::string("a\0b", 3), std::nullopt},
      {"a glyph CP437 keeps among its codes: \xE2\x99\xAA is 13", "\xE2\x99\xAA", std::nullopt},
      {"a character CP437 lacks", "snow \xE2\x98\x83", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TypedText(c.utf8), c.typed);
  }
}

TEST(IsControlByte, TheCodesAPrinterActsOn) {
  for (int byte = 0; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    // Bytes from 128 up are letters and lines in CP437, so they do not count as control bytes.
    EXPECT_EQ(IsControlByte(static_cast<unsigned char>(byte)), byte < 32 || byte == 127);
  }
}

}  // namespace
}  // namespace quillmark
