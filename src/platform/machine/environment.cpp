#include "platform/machine/environment.h"

extern char** environ;

namespace quillmark {

std::vector<std::string> ProcessEnvironment() {
  std::vector<std::string> strings;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    strings.emplace_back(*entry);
  }
  return strings;
}

std::optional<std::string> EnvironmentValue(const std::vector<std::string>& environment,
                                            std::string_view name) {
  for (const std::string& entry : environment) {
    if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=') {
      return entry.substr(name.size() + 1);
    }
  }
  return std::nullopt;
}

std::optional<std::string> UserBaseDirectory(const std::vector<std::string>& environment,
                                             std::string_view variable,
                                             std::string_view homeFallback) {
  const std::optional<std::string> named = EnvironmentValue(environment, variable);
  if (named && named->starts_with('/')) return named;
  const std::optional<std::string> home = EnvironmentValue(environment, "HOME");
  if (!home || !home->starts_with('/')) return std::nullopt;
  return *home + "/" + std::string(homeFallback);
}

}  // namespace quillmark
