#pragma once
#include <optional>
#include <string>
#include <vector>

#include "records/settings.h"

namespace quillmark {

// The settings a tool prints with, read as the program reads them at start: those of the
// configuration file at host path `path` when one is given, else of the QUILMARK.CFG the
// program itself starts on (see ConfigurationHomeDir). Throws ToolError for a file that cannot
// be read or ends before its last printer code.
Settings ToolSettings(const std::optional<std::string>& path,
                      const std::vector<std::string>& environment);

}  // namespace quillmark
