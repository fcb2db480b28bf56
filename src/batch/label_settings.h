#pragma once
#include <optional>
#include <string>
#include <vector>

#include "records/settings.h"

namespace quillmark {

// The settings a tool prints with, read as the program reads them at start: those of the
// configuration file at host path `path` when one is given, else of the QUILMARK.CFG the
// program itself starts on (see ConfigurationHomeDir). Throws ToolError, naming the file, for
// one that cannot be read, ends before its last printer code or names no drive letter.
Settings ToolSettings(const std::optional<std::string>& path,
                      const std::vector<std::string>& environment);

}  // namespace quillmark
