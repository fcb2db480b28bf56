/*
 * Settles which directory the configuration is read from. UserConfigurationHome lets a QM4 entry
 * win, then a file in the working directory, and only after both makes and fills the user's
 * folder. ConfigurationHomeDir hands that folder on as a QM4 entry, so HomeDir forms the home in
 * every case.
 */
#include "config/config_home.h"

#include <filesystem>
#include <system_error>

#include "config/home_dir.h"
#include "device_queries/file_attributes.h"
#include "platform/machine/environment.h"
#include "platform/machine/private_folders.h"
#include "platform/machine/program_directory.h"

namespace quillmark {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> UserFolder(const std::vector<std::string>& environment) {
  const std::optional<std::string> config =
      UserBaseDirectory(environment, "XDG_CONFIG_HOME", ".config");
  if (!config) return std::nullopt;
  return fs::path(*config) / "quillmark";
}

// Copies each bundled configuration the folder lacks; the user's own files stay as they are.
void Seed(const fs::path& folder, const fs::path& bundled) {
  // Failures to open the directory or copy a file end up here and are not reported: without a
  // bundled directory the loop has no rounds.
  std::error_code error;
  for (const fs::directory_entry& file : fs::directory_iterator(bundled, error)) {
    // The comparison heeds case, so a file ending in ".cfg" is not copied.
    if (file.path().extension() != ".CFG") continue;
    fs::copy_file(file.path(), folder / file.path().filename(), fs::copy_options::skip_existing,
                  error);
  }
}

}  // namespace

std::optional<std::string> UserConfigurationHome(Dos& dos,
                                                 const std::vector<std::string>& environment,
                                                 const std::string& configName,
                                                 const std::string& bundledDirectory) {
  // This comes before any folder is made, so a set QM4 leaves the disk as it is.
  for (const std::string& entry : environment) {
    if (NamesHomeDir(entry)) return std::nullopt;
  }
  if (FileAttributes(dos, configName)) return std::nullopt;
  const std::optional<fs::path> folder = UserFolder(environment);
  if (!folder || !CreatePrivateFolders(folder->string())) return std::nullopt;
  Seed(*folder, bundledDirectory);
  return folder->string();
}

std::string ConfigurationHomeDir(Dos& dos, std::vector<std::string> environment,
                                 const std::string& wanted) {
  if (const std::optional<std::string> home =
          UserConfigurationHome(dos, environment, wanted, BundledConfigurations())) {
    // The vector is this function's own copy; the caller's environment does not change.
    environment.push_back("QM4=" + *home);
  }
  return HomeDir(environment);
}

std::string BundledConfigurations() {
  // Joined without a separator, so ProgramDirectory has to end in a slash.
  return ProgramDirectory() + "../share/quillmark";
}

}  // namespace quillmark
