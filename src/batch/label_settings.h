#pragma once
#include <string>
#include <vector>

#include "records/settings.h"

namespace quillmark {

// The settings of a configuration file on the host, as the program reads them at start.
// Throws ToolError for a file that cannot be read or ends before its last printer code.
Settings ConfigurationSettings(const std::string& path);

// The configuration the program starts on: QUILMARK.CFG in its home directory (QM4), else in
// the working directory.
std::string DefaultConfiguration(const std::vector<std::string>& environment);

}  // namespace quillmark
