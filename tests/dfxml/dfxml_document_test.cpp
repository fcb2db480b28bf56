/*
 * Table-driven checks of two conversions: raw bytes to text that XML can carry, and packed DOS
 * date and time words to a timestamp or nothing. The tests share no state, and each failure is
 * traced to its row's name.
 */
#include "dfxml/dfxml_document.h"

#include <gtest/gtest.h>

#include <string>

#include "dfxml/disk_dfxml.h"

namespace quillmark {
namespace {

// Each byte that is not part of well-formed UTF-8 becomes its own U+FFFD (EF BF BD), so the
// surrogate ED A0 80 gives three. U+FFFE is well formed but barred from XML, so its three bytes
// give one.
TEST(XmlSafeText, KeepsWhatXmlCarriesAndReplacesTheRest) {
  struct Case {
    const char* name;
    std::string text;
    std::string safe;
  };
  const Case cases[] = {
      {"plain and markup characters (escaped by the writer)", "a<b>&\"'", "a<b>&\"'"},
      {"UTF-8 of every length", "n\xC3\xA9\xE2\x98\xBA\xF0\x9F\x92\xBE",
       "n\xC3\xA9\xE2\x98\xBA\xF0\x9F\x92\xBE"},
      {"tab, line feed, carriage return", "\t\n\r", "\t\n\r"},
      {"other controls", std::string("a\x01\x1F", 3) + std::string(1, '\0'),
       "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"CP437 bytes, no UTF-8", "\x82\xE5", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"a cut character", "ab\xE2\x98", "ab\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"an over-long form", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"a surrogate, byte by byte", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"U+FFFE and U+FFFF", "\xEF\xBF\xBE\xEF\xBF\xBF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(XmlSafeText(c.text), c.safe);
  }
}

TEST(DfxmlDosTime, WritesTheStampsThatNameAMoment) {
  struct Case {
    const char* name;
    std::uint16_t date, time;
    // Added to the two-second steps of the time word: 58 + 1.37 gives 59.37.
    double seconds;
    // Empty when a field is out of range: a time word of 30 means second 60. A zero time is
    // midnight, but a zero date is no moment.
    std::optional<std::string> when;
  };
  // 1999-12-31 is (19 << 9) | (12 << 5) | 31; 23:59:58 is (23 << 11) | (59 << 5) | 29.
  const Case cases[] = {
      {"a modification time", 0x279F, 0xBF7D, 0, "1999-12-31T23:59:58"},
      {"a creation time's 10 ms", 0x279F, 0xBF7D, 1.37, "1999-12-31T23:59:59.37"},
      {"an access date", 0x279F, 0, 0, "1999-12-31T00:00:00"},
      {"no date at all", 0, 0, 0, std::nullopt},
      {"month 13", 0x27BF, 0, 0, std::nullopt},
      {"hour 24", 0x279F, 24 << 11, 0, std::nullopt},
      {"second 60", 0x279F, 30, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DfxmlDosTime(c.date, c.time, c.seconds), c.when);
  }
}

}  // namespace
}  // namespace quillmark
