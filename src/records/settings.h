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

// The settings the program works with: those a configuration file stands for when it is read
// (config/configuration_text.h), as the menus have changed them since.
struct Settings {
  std::string driveLetter;    // the drive to read, as the file names it: one letter, or none
  bool volumePrompt = false;  // ask for the volume name after a read
  int labelFormat = 0;        // 1-4
  int labelSize = 0;          // 1-6
  int printerPort = 0;        // 1 or 2
  std::array<std::string, kPrinterCodeCount> codeBytes;  // the bytes sent to the printer
  std::string tagline;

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
