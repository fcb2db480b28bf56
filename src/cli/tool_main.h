#pragma once
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "cli/command_line.h"
#include "platform/machine/failure.h"

namespace quillmark {

// What a command-line tool takes, and what its --help says.
struct ToolDescription {
  std::string_view name;                // "quillmark-label"
  std::string_view synopsis;            // the usage lines, each ending in a line end
  std::string_view about;               // what it does, said after the synopsis
  std::span<const ToolOption> options;  // its own, without --help and --version
  bool commands = false;  // the first operand is a command word, the options after it its own
};

// The text --help prints: the synopsis, what the tool does, and its options with
// -h/--help and --version.
std::string HelpText(const ToolDescription& tool);

// The main of every command-line tool: reads the command line with the tool's options table
// and runs `run` on it, after answering -h/--help and --version. A UsageError is said with a
// pointer to --help, exit status 2; a ToolError is said, exit status 1. Standard output is
// written out and closed before the tool ends, and when that fails (a full disk, a reader
// that has gone) it is said, and a tool that would have exited with 0 exits with 1.
int RunTool(int argc, char** argv, const ToolDescription& tool,
            const std::function<int(const CommandLine&)>& run);

// How a helper (a program only the programs run, such as quillmark-unpack) ends: with what
// `step` returns, or, when it fails, with the failure's number (72 for a fault that is no
// Failure) after one line on standard error, "NAME: " and `reason` of the failure (a
// fault's own text).
int RunHelperStep(std::string_view name, const std::function<int()>& step,
                  const std::function<std::string(const Failure&)>& reason);

}  // namespace quillmark
