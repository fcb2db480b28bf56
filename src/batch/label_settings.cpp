/*
 * Loads the settings a tool prints with, from a file the user names or from the configuration the
 * program starts on. The named file is read through the host's own file stream and parsed from
 * memory, while the start configuration is found and read through the DOS drives that the
 * environment describes. Both ways turn a Failure into a ToolError and end with the same check of
 * the drive line.
 */
#include "batch/label_settings.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "cli/tool_errors.h"
#include "config/config_home.h"
#include "config/configuration_file.h"
#include "platform/disk/dos.h"
#include "platform/disk/dos_files.h"
#include "platform/machine/failure.h"
#include "platform/text/cp437.h"
#include "records/entry_texts.h"

namespace quillmark {
namespace {

constexpr char kStartConfiguration[] = "QUILMARK.CFG";

// A configuration whose drive line is no letter (a line too many or too few, edited by hand)
// would fail every disk as a bad file name, after the printer had its first codes.
void CheckDriveLetter(const Settings& settings, const std::string& path) {
  const std::string& drive = settings.driveLetter;
  // An empty line passes, and only the first character counts, in either case: "b:" is accepted,
  // "7" is refused.
  if (drive.empty() || (UpperCase(drive[0]) >= 'A' && UpperCase(drive[0]) <= 'Z')) return;
  throw ToolError{path + ": the drive line holds '" + PrintableText(drive) +
                  "', not a drive letter"};
}

Settings HostConfiguration(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ToolError{"cannot read " + path + ": " + std::strerror(errno)};
  std::stringstream bytes;
  bytes << in.rdbuf();
  Settings settings;
  try {
    // Any Failure from the parsing is reported as a file that ends too early.
    settings = SettingsOf(ParseConfiguration(bytes.str(), ""));
  } catch (const Failure&) {
    throw ToolError{path + " ends before its last printer code"};
  }
  CheckDriveLetter(settings, path);
  return settings;
}

Settings StartConfiguration(const std::vector<std::string>& environment) {
  const Drives drives(environment);
  Dos dos(drives);
  const DosFiles files(drives);
  // The directory and the file name are joined as they are, so the directory must bring its own
  // separator.
  const std::string path =
      ConfigurationHomeDir(dos, environment, kStartConfiguration) + kStartConfiguration;
  Settings settings;
  try {
    ReadConfiguration(files, path, settings);
  } catch (const Failure& failure) {
    throw ToolError{"cannot read the configuration " + path + ": " + FailureText(failure.error())};
  }
  // Checked after the reading, because the drive letter is known only once the settings are
  // filled.
  CheckDriveLetter(settings, path);
  return settings;
}

}  // namespace

// With a path given, the environment plays no part.
Settings ToolSettings(const std::optional<std::string>& path,
                      const std::vector<std::string>& environment) {
  return path ? HostConfiguration(*path) : StartConfiguration(environment);
}

}  // namespace quillmark
