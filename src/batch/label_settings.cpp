#include "batch/label_settings.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

#include "batch/tool_errors.h"
#include "config/configuration_file.h"
#include "platform/machine/environment.h"
#include "platform/machine/failure.h"

namespace quillmark {

Settings ConfigurationSettings(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ToolError{"cannot read " + path + ": " + std::strerror(errno)};
  std::stringstream bytes;
  bytes << in.rdbuf();
  try {
    return ParseConfiguration(bytes.str(), Settings{});
  } catch (const Failure&) {
    throw ToolError{path + " ends before its last printer code"};
  }
}

std::string DefaultConfiguration(const std::vector<std::string>& environment) {
  const std::optional<std::string> home = EnvironmentValue(environment, "QM4");
  return home && !home->empty() ? *home + "/QUILMARK.CFG" : "QUILMARK.CFG";
}

}  // namespace quillmark
