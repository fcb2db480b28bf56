#pragma once
#include <string>
#include <string_view>

#include "platform/disk/dos_files.h"
#include "records/settings.h"

namespace quillmark {

// The settings a configuration file's bytes hold, read over `previous`: the tagline of a file
// without one, and the size text of a file older than version 3, stay as they were. Reads the
// oldest form (no version line) and every later one. A format outside 1-4 or a size outside
// 1-6 is used as 1 while its text keeps what the file says. A UTF-8 byte-order mark before
// the first line is no part of it. Throws Failure 62 when the file ends before the RESET code.
Settings ParseConfiguration(std::string_view fileBytes, const Settings& previous);

// Whether a volume-prompt text asks for the volume name: only an exact "Y" does.
bool VolumePromptAsks(std::string_view text);

// The 17 lines of a configuration file for the text fields of `settings`, each ending in CR LF.
std::string ConfigurationText(const Settings& settings);

// Reads the configuration file at `path` (a DOS path) over settings, as ParseConfiguration
// does; the file is closed before a truncated one fails. Throws the file layer's Failure
// (53 when the file does not exist) and 62, naming the file, for one that ends before RESET.
void ReadConfiguration(const DosFiles& files, const std::string& path, Settings& settings);

// Writes the text fields of settings as the configuration file at `path`, replacing an
// existing one in one step: a failed write (61 disk full, 70 refused, ...) throws and leaves
// the old file as it was.
void WriteConfiguration(const DosFiles& files, const std::string& path, const Settings& settings);

}  // namespace quillmark
