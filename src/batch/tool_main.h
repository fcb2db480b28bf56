#pragma once
#include <functional>
#include <string>
#include <vector>

namespace quillmark {

// The main of a command-line tool: answers --help (with `usage`) and --version, then runs
// `run` on the arguments. A UsageError is said with the usage on standard error, exit status
// 2; a ToolError or a fault of the disk library is said, exit status 1.
int ToolMain(int argc, char** argv, const char* tool, const std::string& usage,
             const std::function<int(const std::vector<std::string>&)>& run);

}  // namespace quillmark
