#include "cli/tool_main.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "cli/tool_errors.h"
#include "platform/machine/failure.h"

namespace quillmark {
namespace {

// Runs the tool up to its exit status; every error of the command line or of the run said.
int Status(int argc, char** argv, const ToolDescription& tool,
           const std::function<int(const CommandLine&)>& run) {
  const std::string name(tool.name);
  try {
    const ToolRequest request =
        ReadToolRequest(tool, std::vector<std::string>(argv + 1, argv + argc));
    if (request.answer) {
      std::fputs(request.answer->c_str(), stdout);
      return 0;
    }
    return request.command ? request.command->run(request.line) : run(request.line);
  } catch (const UsageError& error) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", name.c_str(),
                 error.message.c_str(), name.c_str());
    return 2;
  } catch (const ToolError& error) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), error.message.c_str());
    return 1;
  } catch (const std::exception& fault) {
    // A fault no step of the tool said in its own words (the disk library's, say): its text.
    std::fprintf(stderr, "%s: %s\n", name.c_str(), fault.what());
    return 1;
  }
}

}  // namespace

int RunTool(int argc, char** argv, const ToolDescription& tool,
            const std::function<int(const CommandLine&)>& run) {
  const int status = Status(argc, argv, tool, run);
  // What the tool printed may still wait in the buffer: only closing tells whether it went.
  errno = 0;
  const bool failed = std::ferror(stdout) != 0;
  if (std::fclose(stdout) == 0 && !failed) return status;
  std::fprintf(stderr, "%.*s: cannot write the standard output%s%s\n",
               static_cast<int>(tool.name.size()), tool.name.data(), errno ? ": " : "",
               errno ? std::strerror(errno) : "");
  return status == 0 ? 1 : status;
}

int RunTool(int argc, char** argv, const ToolDescription& tool) {
  return RunTool(argc, argv, tool, {});
}

int RunHelperStep(std::string_view name, const std::function<int()>& step,
                  const std::function<std::string(const Failure&)>& reason) {
  const auto say = [&](const std::string& why) {
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(name.size()), name.data(), why.c_str());
  };
  try {
    return step();
  } catch (const Failure& failure) {
    say(reason(failure));
    return failure.number();
  } catch (const std::exception& fault) {
    say(fault.what());
    return ErrorNumber(DosError::DiskMediaError);
  }
}

}  // namespace quillmark
