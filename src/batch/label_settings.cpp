#include "batch/label_settings.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/machine/tool_errors.h"
#include "config/config_home.h"
#include "config/configuration_file.h"
#include "platform/disk/dos.h"
#include "platform/disk/dos_files.h"
#include "platform/machine/failure.h"

namespace quillmark {
namespace {

constexpr char kStartConfiguration[] = "QUILMARK.CFG";

Settings HostConfiguration(const std::string& path) {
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

Settings StartConfiguration(const std::vector<std::string>& environment) {
  const Drives drives(environment);
  Dos dos(drives);
  const DosFiles files(drives);
  const std::string path =
      ConfigurationHomeDir(dos, environment, kStartConfiguration) + kStartConfiguration;
  Settings settings;
  try {
    ReadConfiguration(files, path, settings);
  } catch (const Failure& failure) {
    throw ToolError{"cannot read the configuration " + path + ": " + FailureText(failure.error())};
  }
  return settings;
}

}  // namespace

Settings ToolSettings(const std::optional<std::string>& path,
                      const std::vector<std::string>& environment) {
  return path ? HostConfiguration(*path) : StartConfiguration(environment);
}

}  // namespace quillmark
