#pragma once
#include <array>
#include <cstddef>
#include <string>

#include "records/settings.h"

namespace quillmark {

// A configuration as its file holds it and the configuration form edits it: every value the
// text it is written as, which the form accepts only as noted here and a file edited by hand
// may hold otherwise. The program works with the Settings these texts stand for.
struct ConfigurationText {
  std::string volumePrompt;                          // "Y" or "N"
  std::string driveLetter;                           // "A" or "B"
  std::string labelFormat;                           // "1" to "4"
  std::string labelSize;                             // "1" to "6"
  std::string printerPort;                           // "1" or "2"
  std::array<std::string, kPrinterCodeCount> codes;  // groups of three decimal digits
  std::string tagline;

  std::string& code(PrinterCodeId id) { return codes[static_cast<std::size_t>(id)]; }
  friend bool operator==(const ConfigurationText&, const ConfigurationText&) = default;
};

// The settings the texts stand for. Only an exact "Y" asks for the volume; the numbers are
// those the texts begin with (see WholeNumber), a format outside 1-4 or a size outside 1-6
// used as 1, so the label geometry never sees a stock or a layout it does not have; each code
// is the bytes its digits stand for (see CodeToBytes).
Settings SettingsOf(const ConfigurationText& text);

// The texts that stand for `settings`, as the form offers them where no file is there to start
// from: SettingsOf gives the same settings back.
ConfigurationText TextOf(const Settings& settings);

}  // namespace quillmark
