#include "platform/machine/program_directory.h"

#include <unistd.h>

#include <climits>

namespace quillmark {

std::string ProgramDirectory() {
  char buffer[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
  if (length <= 0) return {};
  const std::string program(buffer, static_cast<std::size_t>(length));
  return program.substr(0, program.rfind('/') + 1);
}

std::string HelperProgram(const std::string& name) {
  return ProgramDirectory() + QM_HELPER_PATH + name;
}

}  // namespace quillmark
