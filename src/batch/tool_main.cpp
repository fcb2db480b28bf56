#include "batch/tool_main.h"

#include "disk_library/sqlite.h"
#include "platform/machine/tool_errors.h"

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
