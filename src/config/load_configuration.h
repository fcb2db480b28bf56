#pragma once
#include <string>

#include "config/configuration_file.h"
#include "platform/disk/dos.h"
#include "records/settings.h"
#include "ui/console.h"

namespace quillmark {

// Reads the configuration file homeDir + configName into settings when it exists. When it
// does not, says so in a window below the screen's middle and waits for a key; the windows
// stay for the caller to redraw. Throws Failure 62 for a file that ends before the RESET code.
ConfigStatus LoadConfiguration(Console& console, Dos& dos, const DosFiles& files,
                               Settings& settings, const std::string& homeDir,
                               const std::string& configName);

}  // namespace quillmark
