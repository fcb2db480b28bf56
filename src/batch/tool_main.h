#pragma once
#include <functional>

#include "cli/tool_main.h"

namespace quillmark {

// The main of a tool that reads disks or the disk library: RunTool, with a fault of the disk
// library said as a ToolError is, exit status 1.
int ToolMain(int argc, char** argv, const ToolDescription& tool,
             const std::function<int(const CommandLine&)>& run);

}  // namespace quillmark
