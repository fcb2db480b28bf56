/*
 * Gathers the print options shared by several tools into a PrintChoices, one option a call, and
 * later lays the chosen stock and format over the configuration's settings. Copies, port and wait
 * are no part of the settings and stay in the choices.
 */
#include "batch/print_options.h"

#include "batch/label_output.h"
#include "batch/label_settings.h"

namespace quillmark {

// An option given again replaces the earlier one: --no-wait followed by --wait 30 waits 30
// seconds.
bool TakePrintOption(const GivenOption& given, PrintChoices& choices) {
  const std::string& value = given.value;
  if (given.name == kConfigOption.name) {
    choices.config = value;
  } else if (given.name == kStockOption.name) {
    choices.stock = NumberValue("--stock", value, 6);
  } else if (given.name == kFormatOption.name) {
    choices.format = NumberValue("--format", value, 4);
  } else if (given.name == kCopiesOption.name) {
    choices.copies = NumberValue("--copies", value, 99);
  } else if (given.name == kPortOption.name) {
    // Checked before it is stored, so a refused target does not reach the choices.
    CheckPrinterTarget("--port " + value, value);
    choices.port = value;
  } else if (given.name == kWaitOption.name) {
    choices.wait = std::chrono::seconds(NumberValue("--wait", value, 3600));
  } else if (given.name == kNoWaitOption.name) {
    choices.wait.reset();
  } else {
    return false;
  }
  return true;
}

Settings PrintSettings(const PrintChoices& choices, const std::vector<std::string>& environment) {
  Settings settings = ToolSettings(choices.config, environment);
  // An option not given leaves the configuration's value standing.
  if (choices.stock) settings.labelSize = *choices.stock;
  if (choices.format) settings.labelFormat = *choices.format;
  return settings;
}

}  // namespace quillmark
