/*
 * Checks the conversion between configuration texts and the settings they stand for. SettingsOf
 * accepts loosely spelt or out-of-range texts, and TextOf gives back one regular spelling, so
 * going from texts to settings and back may change the texts but must not change the settings.
 */
#include "config/configuration_text.h"

#include <gtest/gtest.h>

#include "config/config_test_support.h"

namespace quillmark {
namespace {

TEST(SettingsOf, ReadsEachTextAsTheValueItStandsFor) {
  struct Case {
    const char* name;
    std::string volumePrompt, labelFormat, labelSize, printerPort, code;
    bool asks;
    int format, size, port;
    std::string bytes;
  };
  // The last code, "255000", ends in a zero byte, so its expected string is built with an explicit
  // length of 2; from a plain literal it would stop after the first byte.
  const Case kCases[] = {
      {"as the form writes them", "Y", "4", "6", "2", "027064", true, 4, 6, 2, "\x1b@"},
      {"only an exact Y asks", "y", "1", "1", "1", "", false, 1, 1, 1, ""},
      {"format and size beyond their ranges are the first", "N", "5", "0", "1", "0277", false, 1, 1,
       1, "\x1b\x07"},
      {"numbers rounded halves to even", "N", "2.5", "3.5", "1.5", "255000", false, 2, 4, 2,
       std::string("\xff\x00", 2)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ConfigurationText text = SampleText();
    text.volumePrompt = c.volumePrompt;
    text.labelFormat = c.labelFormat;
    text.labelSize = c.labelSize;
    text.printerPort = c.printerPort;
    text.code(PrinterCodeId::Reset) = c.code;
    const Settings settings = SettingsOf(text);
    EXPECT_EQ(settings.driveLetter, "A");
    EXPECT_EQ(settings.volumePrompt, c.asks);
    EXPECT_EQ(settings.labelFormat, c.format);
    EXPECT_EQ(settings.labelSize, c.size);
    EXPECT_EQ(settings.printerPort, c.port);
    EXPECT_EQ(settings.bytes(PrinterCodeId::Reset), c.bytes);
    // No case changes this code, so it must come out as the sample's "027069": 27 is ESC and 69 is
    // the letter E.
    EXPECT_EQ(settings.bytes(PrinterCodeId::BoldOn),
              "\x1b"
              "E");
    EXPECT_EQ(settings.tagline, "Backed up by Quillmark");
  }
}

// The form offers the settings in use as texts it accepts, which stand for those settings
// again: every byte of a code three digits, whatever digits the file spelt it with.
TEST(TextOf, WritesTheTextsThatStandForTheSettings) {
  // The sample is already in the regular spelling, so it must survive the round trip unchanged.
  EXPECT_EQ(TextOf(SettingsOf(SampleText())), SampleText());
  // Each changed text has another regular form: "y" is not an exact Y and becomes "N", size "9" is
  // out of range and becomes "1", and "0277" gains its missing zeros. "999" does not fit a byte
  // and keeps its remainder by 256, which is 231.
  ConfigurationText spelt = SampleText();
  spelt.volumePrompt = "y";
  spelt.labelSize = "9";
  spelt.code(PrinterCodeId::Expand) = "0277";
  spelt.code(PrinterCodeId::Reset) = "999";
  const Settings settings = SettingsOf(spelt);
  ConfigurationText offered = SampleText();
  offered.volumePrompt = "N";
  offered.labelSize = "1";
  offered.code(PrinterCodeId::Expand) = "027007";
  offered.code(PrinterCodeId::Reset) = "231";
  EXPECT_EQ(TextOf(settings), offered);
  EXPECT_EQ(SettingsOf(TextOf(settings)), settings);
}

}  // namespace
}  // namespace quillmark
