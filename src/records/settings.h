#pragma once
#include <array>
#include <cstddef>
#include <string>

namespace quillmark {

// The ten printer codes, in the order a configuration file stores them.
enum class PrinterCodeId : std::size_t {
  Expand,
  ExpandOff,
  Condensed,
  CondensedOff,
  BoldOn,
  BoldOff,
  Subscript,
  SubscriptOff,
  LineSet,
  Reset,
};
constexpr std::size_t kPrinterCodeCount = 10;

// Everything a configuration file stores: the texts as the file holds them and the editor
// edits them, and the values derived from them when a file is read.
struct Settings {
  std::string driveLetter;
  std::string volumePromptText;  // "Y" or "N", as the file holds it
  bool volumePrompt = false;     // ask for the volume name after a read
  std::string labelFormatText;
  int labelFormat = 0;  // 1-4
  std::string labelSizeText;
  int labelSize = 0;  // 1-6
  std::string printerPortText;
  int printerPort = 0;                                   // 1 or 2
  std::array<std::string, kPrinterCodeCount> codeText;   // groups of three decimal digits
  std::array<std::string, kPrinterCodeCount> codeBytes;  // the bytes sent to the printer
  std::string tagline;

  std::string& code(PrinterCodeId id) { return codeText[static_cast<std::size_t>(id)]; }
  const std::string& code(PrinterCodeId id) const { return codeText[static_cast<std::size_t>(id)]; }
  const std::string& bytes(PrinterCodeId id) const {
    return codeBytes[static_cast<std::size_t>(id)];
  }
  friend bool operator==(const Settings&, const Settings&) = default;
};

// The result of the last LoadConfiguration: the file was read ("Y") or did not exist ("N").
enum class ConfigStatus : char {
  Read = 'Y',
  Missing = 'N',
};

}  // namespace quillmark
