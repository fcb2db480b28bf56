#pragma once
#include <string>

#include "config/configuration_file.h"
#include "platform/disk/dos.h"
#include "records/settings.h"
#include "ui/console.h"

namespace quillmark {

// The full-screen configuration form: starts from the file homeDir + configName when it
// exists (otherwise from what settings holds), walks the user through every field with its
// checks, and saves under the name confirmed in the last field, which becomes configName.
// Only the text fields of settings change; the caller reads the saved file back for the rest.
// The form stays on the screen. Throws the file layer's Failure when the file cannot be read
// or written.
void EditConfiguration(Console& console, Dos& dos, const DosFiles& files, Settings& settings,
                       const std::string& homeDir, std::string& configName);

// The program started with "CONFIG": the form on QUILMARK.CFG of homeDir, starting empty when
// there is no such file. The program ends when it returns.
void RunConfigOnly(Console& console, Dos& dos, const DosFiles& files, const std::string& homeDir);

}  // namespace quillmark
