#pragma once
#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"

namespace quillmark {

// Any number of operands, for a command that takes as many as it is given.
inline constexpr std::size_t kAnyOperands = std::numeric_limits<std::size_t>::max();

// One command of a tool of commands ("quillmark-library show"), a row of its commands table.
struct ToolCommand {
  std::string_view name;                     // "show"
  std::string_view usage;                    // after the tool's name: "show DISK [--full]"
  std::string_view help;                     // what it does, said by its --help
  std::span<const ToolOption> options;       // its own, without -h/--help
  std::size_t fewest = 0, most = 0;          // operands
  int (*run)(const CommandLine&) = nullptr;  // its exit status
};

// What a command-line tool takes, and what its --help says.
struct ToolDescription {
  std::string_view name;                // "quillmark-label"
  std::string_view synopsis;            // the usage lines, each ending in a line end; for a
                                        // tool of commands, made from its commands
  std::string_view about;               // what it does, said after the synopsis
  std::span<const ToolOption> options;  // its own, without --help and --version
  // A tool of commands: the first operand names one, the words after it are its own command
  // line, read with its own options.
  std::span<const ToolCommand> commands = {};
};

// The text --help prints: the synopsis, what the tool does, and its options with
// -h/--help and --version.
std::string HelpText(const ToolDescription& tool);

// What a command line asks of a tool: `answer` printed with exit status 0 (the help of the
// tool or of a command, or the version), or a run on `line` (of the command `command`, for a
// tool of commands).
struct ToolRequest {
  std::optional<std::string> answer;
  const ToolCommand* command = nullptr;
  CommandLine line;
};

// Reads `arguments` (the words after the tool's name) with the tool's options table, and for
// a tool of commands the command's words with its own. Throws UsageError for an option that is
// unknown, lacks its value or takes none, and for a command that is missing, unknown or given
// too few or too many operands ("usage: TOOL USAGE").
ToolRequest ReadToolRequest(const ToolDescription& tool, const std::vector<std::string>& arguments);

}  // namespace quillmark
