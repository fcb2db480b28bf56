#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"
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

inline constexpr ToolOption kWaitOption{
    "wait", 0, "SECONDS", "wait this long (default 60) for a print queue's job to end"};
inline constexpr ToolOption kNoWaitOption{"no-wait", 0, "",
                                          "leave the job to the queue without waiting for its end"};

// How long a tool waits for the end of its print jobs: --wait SECONDS (1 to 3600), or
// nothing for --no-wait.
using JobWait = std::optional<std::chrono::seconds>;

// How long a tool waits, unless told otherwise, to learn how the jobs it handed to a print
// spooler ended.
constexpr std::chrono::seconds kJobEndWait{60};

// What those options chose.
struct PrintChoices {
  std::optional<std::string> config, port;
  std::optional<int> stock, format;
  int copies = 1;
  JobWait wait = kJobEndWait;
};

// Takes `given` into `choices` when it is one of those options; false for any other. Throws
// UsageError for a number out of its range, and for a port the program would refuse
// (CheckPrinterTarget).
bool TakePrintOption(const GivenOption& given, PrintChoices& choices);

// The settings to print with: the configuration's (ToolSettings), the stock and format chosen
// in place of its own. Throws ToolError as ToolSettings does.
Settings PrintSettings(const PrintChoices& choices, const std::vector<std::string>& environment);

}  // namespace quillmark
