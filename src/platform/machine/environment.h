#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark {

// The process environment as "NAME=value" strings, in their stored order.
std::vector<std::string> ProcessEnvironment();

// The value of the variable `name` among "NAME=value" strings, the first one set; nothing
// when it is not there.
std::optional<std::string> EnvironmentValue(const std::vector<std::string>& environment,
                                            std::string_view name);

// A base directory of the user's, by the XDG rules: the absolute path that `variable`
// (XDG_DATA_HOME, XDG_CONFIG_HOME) holds, else `homeFallback` (".local/share", ".config") in
// $HOME; a relative or empty value counts as unset. Nothing without either.
std::optional<std::string> UserBaseDirectory(const std::vector<std::string>& environment,
                                             std::string_view variable,
                                             std::string_view homeFallback);

}  // namespace quillmark
