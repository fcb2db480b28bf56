/*
 * Checks how FormatPicture lays values into a picture: a stretch enclosed by backslashes takes a
 * text, a run of # takes a number, and the rest is copied. Values are used up in order, one for
 * each field. Whole lines are compared, so padding and column widths count as much as the content.
 */
#include "labels/format_picture.h"

#include <gtest/gtest.h>

namespace quillmark {
namespace {

TEST(FormatPicture, LaysOutEveryFieldKind) {
  struct Case {
    const char* name;
    const char* picture;
    std::vector<PictureValue> values;
    const char* expected;
  };
  // Both backslashes count towards a field's width, so 8 blanks between them make 10 columns; in
  // C++ each is written doubled. Commas count too: ##,###,### is 10 wide, and 1,457,664 with its 9
  // characters gets one blank in front. 123,456,789 has 11 characters, too many for the 9 of
  // #,###,###, so it is written whole behind a %.
  const Case cases[] = {
      {"date fills its field, separators in a 10-wide number",
       "\\        \\      ##,###,### Avail",
       {"12/31/1993", 1457664},
       "12/31/1993       1,457,664 Avail"},
      {"two number fields",
       "Files: ###      ##,###,### Total",
       {7, 362496},
       "Files:   7         362,496 Total"},
      {"a number too wide gets % and the whole text",
       "\\      \\ A=#,###,###",
       {"12/31/93", 123456789},
       "12/31/93 A=%123,456,789"},
      {"short total", "F=###    T=#,###,###", {254, 1457664}, "F=254    T=1,457,664"},
      {"empty text in a 12-wide field", "\\          \\", {""}, "            "},
      {"a long text is cut, never wrapped", "\\      \\|", {"ABCDEFGHIJKL"}, "ABCDEFGH|"},
      {"a short text is padded on the right", "[\\     \\]", {"ab"}, "[ab     ]"},
      {"a number of exactly the field's width", "[#,###,###]", {9999999}, "[9,999,999]"},
      {"one digit too wide pushes the rest right", "[###]x", {1234}, "[%1234]x"},
      {"separators only from a comma in the field", "[######]", {1234567}, "[%1234567]"},
      {"0 writes one digit", "[##,###]", {0}, "[     0]"},
      {"three digits need no separator", "[##,###]", {999}, "[   999]"},
      {"four digits get one", "[##,###]", {1000}, "[ 1,000]"},
      {"a comma after the last # is literal", "###, done", {12}, " 12, done"},
      {"touching string fields",
       "\\          \\\\     \\ \\      \\   ",
       {"README.TXT  ", "   1234", " 1-05-92"},
       "README.TXT     1234  1-05-92   "},
      {"a two-wide string field has no blanks", "<\\\\>", {"xyz"}, "<xy>"},
      {"a lone backslash is literal", "a\\b \\\\", {"Q"}, "a\\b Q "},
      {"values run out: literal text to the next field, then stop",
       "Label:\\    \\ after #### never",
       {" 2 of 3"},
       "Label: 2 of  after "},
      {"no values: the leading literal text only", "ab\\  \\cd", {}, "ab"},
      {"spare values are left unused", "[#]", {1, 2}, "[1]"},
      {"a picture without fields is copied", "Avail: none", {}, "Avail: none"},
      {"a margin joined in front is literal", "          \\  \\.", {"abcdef"}, "          abcd."},
      {"a negative number keeps its sign in front of the separators",
       "[##,###,###]",
       {-1234567},
       "[-1,234,567]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FormatPicture(c.picture, c.values), c.expected);
  }
}

TEST(FormatPicture, StartsAgainAtTheFirstCharacterOnEveryCall) {
  // 12 columns of field and 3 literal blanks: each name takes 15 columns, so A.TXT is followed by
  // 10 blanks. A position kept from the first call would spoil the second half of the line.
  const std::string picture = "\\          \\   ";
  std::string line;
  for (const char* name : {"A.TXT", "B.TXT"}) line += FormatPicture(picture, {name});
  EXPECT_EQ(line, "A.TXT          B.TXT          ");
}

}  // namespace
}  // namespace quillmark
