/*
 * Runs a tool's body inside RunTool and rethrows a LibraryFault as a ToolError with the same text,
 * letting other exceptions pass unchanged.
 */
#include "batch/tool_main.h"

#include "cli/tool_errors.h"
#include "disk_library/sqlite.h"

namespace quillmark {

int ToolMain(int argc, char** argv, const ToolDescription& tool,
             const std::function<int(const CommandLine&)>& run) {
  return RunTool(argc, argv, tool, [&](const CommandLine& line) {
    try {
      return run(line);
    } catch (const LibraryFault& fault) {
      throw ToolError{fault.what()};
    }
  });
}

}  // namespace quillmark
