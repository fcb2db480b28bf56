/*
 * Checks that a render setting, given as a name and a value, is either stored in the options or
 * answered with a message, and that the comma-separated words of a port's setting go through the
 * same checks. Both functions return an empty string when all is taken and the text of the fault
 * otherwise.
 */
#include "platform/printer/render_settings.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmark {
namespace {

TEST(ApplyRenderSetting, OneMessageForEachFault) {
  struct Case {
    const char* name;
    const char* value;
    const char* problem;  // empty for a value taken
  };
  // The limits themselves are taken: margin 0, stock 6, scale 0.9 and rotation -1. The value "nan"
  // needs care, because it parses as a floating-point number and every ordered comparison with it
  // is false, so a test for "below 0.9 or above 1.1" would let it through.
  const Case cases[] = {
      {"paper", "legal", "paper wants letter, a4 or continuous, not 'legal'"},
      {"pins", "12", "pins wants 9 or 24, not '12'"},
      {"pins", "nine", "pins wants 9 or 24, not 'nine'"},
      {"margin", "5", "margin wants inches from 0 to 4, not '5'"},
      {"margin", "wide", "margin wants inches from 0 to 4, not 'wide'"},
      {"margin", "-1", "margin wants inches from 0 to 4, not '-1'"},
      {"stock", "7", "stock wants a label stock from 1 to 6, not '7'"},
      {"stock", "0", "stock wants a label stock from 1 to 6, not '0'"},
      {"stock", "", "stock wants a label stock from 1 to 6, not ''"},
      {"sheet", "", "sheet wants the name of a sheet template, not ''"},
      {"start", "-1", "start wants the number of cells already used (0 or more), not '-1'"},
      {"start", "1.5", "start wants the number of cells already used (0 or more), not '1.5'"},
      {"scale", "2", "scale wants a factor from 0.9 to 1.1, not '2'"},
      {"scale", "nan", "scale wants a factor from 0.9 to 1.1, not 'nan'"},
      {"rotation", "1.5", "rotation wants degrees from -1 to 1, not '1.5'"},
      {"printer", "../x", "printer wants the name of a calibrated printer, not '../x'"},
      {"offset", "1mm", "offset wants X,Y in inches or mm (2 inches at most), not '1mm'"},
      {"offset", "3in,0", "offset wants X,Y in inches or mm (2 inches at most), not '3in,0'"},
      {"colour", "red", "unknown setting 'colour'"},
      {"paper", "A4", ""},
      {"pins", "24", ""},
      {"margin", "0", ""},
      {"stock", "6", ""},
      {"sheet", "avery-5196", ""},
      {"start", "3", ""},
      {"scale", "0.9", ""},
      {"rotation", "-1", ""},
      {"printer", "laser-2", ""},
      {"offset", "-1mm,0.1in", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.value);
    RenderOptions options;
    EXPECT_EQ(ApplyRenderSetting(c.name, c.value, options), c.problem);
  }
}

TEST(ApplyVirtualSettings, APortsWordsAreTheSameSettings) {
  RenderOptions options;
  // The comma inside the offset is also the one between settings, so "-0.1in" has to be joined to
  // "offset=1mm" and not read as a word of its own.
  EXPECT_EQ(ApplyVirtualSettings("a4,24,margin=0.5,stock=3,sheet=avery-5196,start=2,"
                                 "offset=1mm,-0.1in,scale=0.98,rotation=-0.5,printer=laser",
                                 options),
            "");
  EXPECT_EQ(options.paper, Paper::A4);
  EXPECT_EQ(options.pins, 24);
  EXPECT_EQ(options.leftMargin, 0.5);
  EXPECT_EQ(options.stock, 3);
  EXPECT_EQ(options.sheet, "avery-5196");
  EXPECT_EQ(options.start, 2);
  // Offsets are held in inches, so 1mm becomes 1 / 25.4, about 0.039.
  EXPECT_DOUBLE_EQ(options.offsetX, 1 / 25.4);
  EXPECT_DOUBLE_EQ(options.offsetY, -0.1);
  EXPECT_EQ(options.scale, 0.98);
  EXPECT_EQ(options.rotation, -0.5);
  EXPECT_EQ(options.printer, "laser");
  // A fault is said as the setting alone says it, and a bare word is a paper or the pins.
  for (const char* setting : {"margin=5", "stock=7", "offset=1mm"}) {
    SCOPED_TRACE(setting);
    const std::string text = setting;
    const std::size_t equals = text.find('=');
    RenderOptions alone;
    // The expected message comes from the single setting, split at its equals sign, so the two
    // functions cannot drift apart in wording.
    EXPECT_EQ(ApplyVirtualSettings(text, options),
              ApplyRenderSetting(text.substr(0, equals), text.substr(equals + 1), alone));
  }
  // The options still hold A4 and 24 pins from above, so both checks below see a real change.
  EXPECT_EQ(ApplyVirtualSettings("continuous,9", options), "");
  EXPECT_EQ(options.paper, Paper::Continuous);
  EXPECT_EQ(options.pins, 9);
  // The first fault is the one told: margin=9 is out of range too, but comes after "zz".
  EXPECT_EQ(ApplyVirtualSettings("a4,zz,margin=9", options), "unknown setting 'zz'");
  // A bare number other than 9 or 24 is not taken for pins, so the message differs from that for
  // pins=12.
  EXPECT_EQ(ApplyVirtualSettings("12", options), "unknown setting '12'");
}

}  // namespace
}  // namespace quillmark
