/*
 * Converts between the texts of a configuration file and the settings the program works with.
 * SettingsOf replaces a format or size out of range, so its texts need no check beforehand. TextOf
 * goes the other way and writes each code byte as a fixed group of digits, which needs no
 * separators.
 */
#include "config/configuration_text.h"

#include "config/numeric_value.h"
#include "config/printer_code.h"

namespace quillmark {
namespace {

// With a last of 4, 3 stays 3, while 0 and 7 both become 1.
int InRangeOrFirst(int value, int last) {
  return value >= 1 && value <= last ? value : 1;
}

// A byte as a code group: three decimal digits.
std::string CodeGroup(unsigned char byte) {
  // Leading zeros are kept: 27 gives 0, 2 and 7, so "027".
  return {static_cast<char>('0' + byte / 100), static_cast<char>('0' + byte / 10 % 10),
          static_cast<char>('0' + byte % 10)};
}

}  // namespace

Settings SettingsOf(const ConfigurationText& text) {
  Settings settings;
  settings.driveLetter = text.driveLetter;
  settings.volumePrompt = text.volumePrompt == "Y";
  settings.labelFormat = InRangeOrFirst(WholeNumber(text.labelFormat), 4);
  settings.labelSize = InRangeOrFirst(WholeNumber(text.labelSize), 6);
  settings.printerPort = WholeNumber(text.printerPort);
  for (std::size_t id = 0; id < kPrinterCodeCount; ++id) {
    settings.codeBytes[id] = CodeToBytes(text.codes[id]);
  }
  settings.tagline = text.tagline;
  return settings;
}

ConfigurationText TextOf(const Settings& settings) {
  ConfigurationText text;
  text.volumePrompt = settings.volumePrompt ? "Y" : "N";
  text.driveLetter = settings.driveLetter;
  text.labelFormat = std::to_string(settings.labelFormat);
  text.labelSize = std::to_string(settings.labelSize);
  text.printerPort = std::to_string(settings.printerPort);
  for (std::size_t id = 0; id < kPrinterCodeCount; ++id) {
    for (const char byte : settings.codeBytes[id]) {
      // The code starts empty and grows by one group a byte: 27 and 15 give "027015".
      text.codes[id] += CodeGroup(static_cast<unsigned char>(byte));
    }
  }
  text.tagline = settings.tagline;
  return text;
}

}  // namespace quillmark
