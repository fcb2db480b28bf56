/*
 * Turns a port's setting into the target that prints for it, and converts Linux printer status
 * bits into the BIOS status byte. The forms of a setting are tried in a fixed order, the first
 * match wins, and a plain file is what remains when none fits.
 */
#include "platform/printer/printer_target.h"

#include <sys/stat.h>

#include "platform/printer/cups_printer_target.h"
#include "platform/printer/printer_command_target.h"
#include "platform/printer/printer_file_target.h"
#include "platform/printer/virtual_printer_target.h"

namespace quillmark {

std::uint8_t ParallelBiosStatus(int lpStatus) {
  // A ready port's 0xD8 becomes 0x90, which is kPrinterReady; the mask drops the low three bits.
  return static_cast<std::uint8_t>((lpStatus ^ 0x48) & 0xF8);
}

std::uint8_t UsbBiosStatus(int lpStatus) {
  // Not busy is always set. Selected without error, 0x18, gives 0x90; with paper out as well, 0x38
  // gives 0xB0.
  return static_cast<std::uint8_t>(0x80 | ((lpStatus & 0x38) ^ 0x08));
}

std::unique_ptr<PrinterTarget> MakePrinterTarget(const std::string& text,
                                                 const std::string& workingDirectory,
                                                 const std::string& renderTool,
                                                 const std::string& spoolTool,
                                                 const std::vector<PrinterTargetMaker>& makers,
                                                 const PrinterWait& wait) {
  for (const PrinterTargetMaker& make : makers) {
    if (std::unique_ptr<PrinterTarget> target = make(text)) return target;
  }
  if (std::unique_ptr<PrinterTarget> target =
          MakeVirtualPrinter(text, workingDirectory, renderTool, wait, spoolTool))
    return target;
  if (text.starts_with(kCupsPrefix))
    return std::make_unique<CupsPrinterTarget>(text.substr(kCupsPrefix.size()), CupsDocument{},
                                               spoolTool, wait);
  if (text.starts_with('|'))
    return std::make_unique<CommandPrinterTarget>(text.substr(1), kCommandJobIdle, wait);
  struct stat st {};
  // The prefix alone is enough, so a device that is absent now does not turn into a file target.
  if (text.starts_with("/dev/") || (::stat(text.c_str(), &st) == 0 && S_ISCHR(st.st_mode))) {
    return std::make_unique<DevicePrinterTarget>(text, wait);
  }
  const std::string path = text.starts_with('/') ? text : workingDirectory + "/" + text;
  return std::make_unique<FilePrinterTarget>(path, wait);
}

}  // namespace quillmark
