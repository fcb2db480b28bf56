/*
 * Replaces this process with a helper program; execv comes back only on failure, so the throw
 * after it needs no test.
 */
#include "batch/become_helper.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/tool_errors.h"
#include "platform/machine/program_directory.h"

namespace quillmark {

void BecomeHelper(const std::string& name, const std::vector<std::string>& arguments) {
  std::string helper = HelperProgram(name);
  std::vector<std::string> words = arguments;
  std::vector<char*> argv{helper.data()};
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // Output still buffered would be lost with the old process image.
  std::fflush(stdout);
  ::execv(helper.c_str(), argv.data());
  throw ToolError{"cannot run " + helper + ": " + std::strerror(errno)};
}

}  // namespace quillmark
