/*
 * Checks how numbers and configuration names are read from free text. NumericValue takes the
 * longest number at the start and gives 0 if there is none; WholeNumber rounds that value and
 * holds it within 16 signed bits. NormaliseConfigName swaps whatever follows the first full stop
 * for .CFG.
 */
#include "config/numeric_value.h"

#include <gtest/gtest.h>

#include "config/config_name.h"

namespace quillmark {
namespace {

TEST(NumericValue, ReadsTheLeadingNumber) {
  struct Case {
    const char* text;
    double value;
    int whole;
  };
  // Halves round to the even neighbour: 2.5 gives 2, but 3.5 gives 4. Exponents and "inf" are not
  // understood, unlike in strtod, so "1e3" is 1.
  constexpr Case kCases[] = {
      {"4.8", 4.8, 5},
      {"A", 0, 0},
      {"3x", 3, 3},
      {"", 0, 0},
      {"   2", 2, 2},
      {"-1.5", -1.5, -2},
      {"+7", 7, 7},
      {".5", 0.5, 0},
      {"2.5", 2.5, 2},
      {"3.5", 3.5, 4},
      {"1.2.3", 1.2, 1},
      {"-", 0, 0},
      {".", 0, 0},
      {"1e3", 1, 1},
      {"inf", 0, 0},
      {" - 5", 0, 0},
      {"027", 27, 27},
      {"4.", 4, 4},
      {"99999999", 99999999, 32767},
      {"-99999999", -99999999, -32768},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(NumericValue(c.text), c.value);
    EXPECT_EQ(WholeNumber(c.text), c.whole);
  }
}

TEST(NormaliseConfigName, CutsAtTheFirstFullStopAndUpperCases) {
  struct Case {
    const char* name;
    const char* normalised;
  };
  // The cut ignores backslashes, so "..\\X" loses everything and becomes ".CFG". Blanks at the end
  // vanish only when they come after the full stop.
  constexpr Case kCases[] = {
      {"mylabels", "MYLABELS.CFG"},
      {"Disk.A", "DISK.CFG"},
      {"", ".CFG"},
      {"my.cfg.bak", "MY.CFG"},
      {"..\\X", ".CFG"},
      {"MYPRN ", "MYPRN .CFG"},
      {"b:\\qm\\laser", "B:\\QM\\LASER.CFG"},
      {"QUILMARK.CFG  ", "QUILMARK.CFG"},
      {"\x84tude", "\x84TUDE.CFG"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NormaliseConfigName(c.name), c.normalised);
  }
}

}  // namespace
}  // namespace quillmark
