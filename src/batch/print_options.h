#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/machine/command_line.h"
#include "records/settings.h"

namespace quillmark {

// The options of every tool that prints labels: rows of its options table.
inline constexpr ToolOption kConfigOption{
    "config", 0, "FILE", "the configuration (the one Quillmark starts on unless given)"};
inline constexpr ToolOption kStockOption{"stock", 0, "N", "the label size, 1-6"};
inline constexpr ToolOption kFormatOption{"format", 0, "N",
                                          "the label format, 1-4 (4 prints the file comments)"};
inline constexpr ToolOption kCopiesOption{"copies", 0, "N", "copies of each label set, 1-99"};
inline constexpr ToolOption kPortOption{
    "port", 0, "TARGET", "print to a printer target (a file, a device, |command, pdf:FILE)"};

// What those options chose.
struct PrintChoices {
  std::optional<std::string> config, port;
  std::optional<int> stock, format;
  int copies = 1;
};

// Takes `given` into `choices` when it is one of those options; false for any other. Throws
// UsageError for a number out of its range, and for a port the program would refuse
// (CheckPrinterTarget).
bool TakePrintOption(const GivenOption& given, PrintChoices& choices);

// The settings to print with: the configuration's (ToolSettings), the stock and format chosen
// in place of its own. Throws ToolError as ToolSettings does.
Settings PrintSettings(const PrintChoices& choices, const std::vector<std::string>& environment);

}  // namespace quillmark
