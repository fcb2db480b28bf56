#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "cli/command_line.h"
#include "cli/tool_description.h"
#include "platform/machine/failure.h"

namespace quillmark {

// The main of every command-line tool: reads the command line (ReadToolRequest) and answers it,
// or runs on it `run`, or for a tool of commands (the second form) the command chosen. A UsageError
// is said with a pointer to --help, exit status 2; a ToolError, or any other fault that reaches it,
// is said, exit status 1. Standard output is written out and closed before the tool ends, and when
// that fails (a full disk, a reader that has gone) it is said, and a tool that would have exited
// with 0 exits with 1.
int RunTool(int argc, char** argv, const ToolDescription& tool,
            const std::function<int(const CommandLine&)>& run);
int RunTool(int argc, char** argv, const ToolDescription& tool);

// How a helper (a program only the programs run, such as quillmark-unpack) ends: with what
// `step` returns, or, when it fails, with the failure's number (72 for a fault that is no
// Failure) after one line on standard error, "NAME: " and `reason` of the failure (a
// fault's own text).
int RunHelperStep(std::string_view name, const std::function<int()>& step,
                  const std::function<std::string(const Failure&)>& reason);

}  // namespace quillmark
