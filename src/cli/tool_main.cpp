#include "cli/tool_main.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "cli/tool_errors.h"
#include "platform/machine/failure.h"

namespace quillmark {
namespace {

std::vector<ToolOption> WithStandardOptions(std::span<const ToolOption> options) {
  std::vector<ToolOption> table(options.begin(), options.end());
  table.push_back(kHelpOption);
  table.push_back(kVersionOption);
  return table;
}

// Runs the tool up to its exit status; every error of the command line or of the run said.
int Status(int argc, char** argv, const ToolDescription& tool,
           const std::function<int(const CommandLine&)>& run) {
  const std::string name(tool.name);
  try {
    const std::vector<ToolOption> table = WithStandardOptions(tool.options);
    const CommandLine line =
        ReadCommandLine(table, std::vector<std::string>(argv + 1, argv + argc), tool.commands);
    if (line.Has(kHelpOption.name)) {
      std::fputs(HelpText(tool).c_str(), stdout);
      return 0;
    }
    if (line.Has(kVersionOption.name)) {
      std::printf("%s %s\n", name.c_str(), QM_VERSION);
      return 0;
    }
    return run(line);
  } catch (const UsageError& error) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", name.c_str(),
                 error.message.c_str(), name.c_str());
    return 2;
  } catch (const ToolError& error) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), error.message.c_str());
    return 1;
  }
}

}  // namespace

std::string HelpText(const ToolDescription& tool) {
  return std::string(tool.synopsis) + "\n" + std::string(tool.about) + "\nOptions:\n" +
         OptionsHelp(WithStandardOptions(tool.options));
}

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
