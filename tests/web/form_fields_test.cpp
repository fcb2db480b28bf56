/*
 * Tests the decoding of URL-encoded form text into name and value pairs in their order, and the
 * reading of a number from such pairs within given bounds.
 */
#include "web/form_fields.h"

#include <gtest/gtest.h>

namespace quillmark {
namespace {

struct DecodeCase {
  const char* name;
  std::string text;
  FormFields fields;
};

TEST(DecodeForm_ReadsFieldsInOrder, Cases) {
  // The text is split at the raw ampersands and the first equals sign before escapes are decoded,
  // so an escaped one ends up inside a name or value. The NUL case gives its length of 2, as a
  // string built without it would end at the NUL.
  const DecodeCase cases[] = {
      {"nothing", "", {}},
      {"two fields", "q=*.TXT&page=2", {{"q", "*.TXT"}, {"page", "2"}}},
      {"plus is a blank", "q=old+games", {{"q", "old games"}}},
      {"percent escapes", "q=%3Cscript%3E%26%2b", {{"q", "<script>&+"}}},
      {"lower-case hex", "q=%c3%a9", {{"q", "\u00e9"}}},
      {"a lone or short percent stays",
       "a=100%&b=%4&c=%zz",
       {{"a", "100%"}, {"b", "%4"}, {"c", "%zz"}}},
      {"a field without a value", "full&q=", {{"full", ""}, {"q", ""}}},
      {"empty fields skipped", "&&q=1&", {{"q", "1"}}},
      {"an escaped name", "a%3Db=c", {{"a=b", "c"}}},
      {"a second equals sign is the value's", "q=a=b", {{"q", "a=b"}}},
      {"a NUL byte decoded", "q=%00x", {{"q", std::string("\0x", 2)}}},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeForm(c.text), c.fields);
  }
}

TEST(FieldNumber_TakesOnlyDigitsInRange, Cases) {
  const FormFields fields = {{"page", "3"}, {"big", "99999999999999"},
                             {"neg", "-1"}, {"sign", "+2"},
                             {"blank", ""}, {"mixed", "2x"}};
  EXPECT_EQ(FieldNumber(fields, "page", 1, 10), 3);
  // A number out of range gives no value rather than the nearest bound.
  EXPECT_EQ(FieldNumber(fields, "page", 4, 10), std::nullopt);
  EXPECT_EQ(FieldNumber(fields, "big", 1, 1000000), std::nullopt);
  // -1 lies between -5 and 5, so it is the sign that gets it refused; +2 fails likewise.
  EXPECT_EQ(FieldNumber(fields, "neg", -5, 5), std::nullopt);
  EXPECT_EQ(FieldNumber(fields, "sign", 1, 5), std::nullopt);
  EXPECT_EQ(FieldNumber(fields, "blank", 0, 5), std::nullopt);
  EXPECT_EQ(FieldNumber(fields, "mixed", 0, 5), std::nullopt);
  EXPECT_EQ(FieldNumber(fields, "none", 0, 5), std::nullopt);
  EXPECT_EQ(FieldValue(fields, "page"), "3");
}

}  // namespace
}  // namespace quillmark
