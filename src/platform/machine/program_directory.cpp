/*
 * Finds the running program's own folder through /proc and builds helper paths from it.
 */
#include "platform/machine/program_directory.h"

#include <unistd.h>

#include <climits>
#include <string_view>

namespace quillmark {

std::string ProgramDirectory() {
  char buffer[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
  if (length <= 0) return {};
  const std::string program(buffer, static_cast<std::size_t>(length));
  // The slash is kept, since callers append names directly: /usr/bin/tool gives /usr/bin/.
  return program.substr(0, program.rfind('/') + 1);
}

std::string HelperProgram(const std::string& name) {
  // A helper runs a fellow helper (quillmark-dfxml runs quillmark-unpack) from its own folder.
  std::string_view folder = QM_HELPER_PATH;
  while (folder.starts_with("../")) folder.remove_prefix(3);
  const std::string directory = ProgramDirectory();
  // The leading slash makes the match begin at a whole folder name.
  if (directory.ends_with("/" + std::string(folder))) return directory + name;
  return directory + QM_HELPER_PATH + name;
}

}  // namespace quillmark
