#include "batch/tool_main.h"

#include <cstdio>

#include "platform/machine/tool_errors.h"
#include "library/sqlite.h"
#include "platform/machine/standard_options.h"

namespace quillmark {

int ToolMain(int argc, char** argv, const char* tool, const std::string& usage,
             const std::function<int(const std::vector<std::string>&)>& run) {
  if (AnswerStandardOption(argc, argv, tool, usage)) return 0;
  try {
    return run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const UsageError& error) {
    std::fprintf(stderr, "%s: %s\n%s", tool, error.message.c_str(), usage.c_str());
    return 2;
  } catch (const ToolError& error) {
    std::fprintf(stderr, "%s: %s\n", tool, error.message.c_str());
    return 1;
  } catch (const LibraryFault& fault) {
    std::fprintf(stderr, "%s: %s\n", tool, fault.what());
    return 1;
  }
}

}  // namespace quillmark
