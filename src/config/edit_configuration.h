#pragma once
#include <string>

#include "config/configuration_text.h"
#include "platform/disk/dos.h"
#include "platform/disk/dos_files.h"
#include "ui/console.h"

namespace quillmark {

// The full-screen configuration form: starts from the file homeDir + configName when it
// exists (keeping text's tagline for a file without one), otherwise from `text`; walks the user
// through every field with its checks, and saves under the name confirmed in the last field,
// which becomes configName. `text` then holds what was saved; the settings the program works
// with are the caller's, which reads the saved file back. The form stays on the screen.
// Throws the file layer's Failure when the file cannot be read or written.
void EditConfiguration(Console& console, Dos& dos, const DosFiles& files, ConfigurationText& text,
                       const std::string& homeDir, std::string& configName);

// The program started with "CONFIG": the form on QUILMARK.CFG of homeDir, starting empty when
// there is no such file. The program ends when it returns.
void RunConfigOnly(Console& console, Dos& dos, const DosFiles& files, const std::string& homeDir);

}  // namespace quillmark
