#pragma once
#include <string>
#include <string_view>

#include "config/configuration_text.h"
#include "platform/disk/dos_files.h"
#include "records/settings.h"

namespace quillmark {

// The texts a configuration file's bytes hold. Reads the oldest form (no version line and no
// volume prompt line: the volume is asked for) and every later one. A file older than version
// 3 has no size line and prints on the first stock: its size reads as "1". A file without a
// tagline line keeps `previousTagline`. A UTF-8 byte-order mark before the first line is no
// part of it. Throws Failure 62 when the file ends before the RESET code.
ConfigurationText ParseConfiguration(std::string_view fileBytes,
                                     const std::string& previousTagline);

// The 17 lines of a configuration file that holds `text`, each ending in CR LF.
std::string ConfigurationFileBytes(const ConfigurationText& text);

// The texts of the configuration file at `path` (a DOS path), as ParseConfiguration reads
// them; the file is closed before a truncated one fails. Throws the file layer's Failure (53
// when the file does not exist) and 62, naming the file, for one that ends before RESET.
ConfigurationText ReadConfigurationText(const DosFiles& files, const std::string& path,
                                        const std::string& previousTagline);

// Reads the configuration file at `path` into settings: every setting becomes the one the file
// stands for, but the tagline of a file without one stays. Throws as ReadConfigurationText.
void ReadConfiguration(const DosFiles& files, const std::string& path, Settings& settings);

// Writes `text` as the configuration file at `path`, replacing an existing one in one step: a
// failed write (61 disk full, 70 refused, ...) throws and leaves the old file as it was.
void WriteConfiguration(const DosFiles& files, const std::string& path,
                        const ConfigurationText& text);

}  // namespace quillmark
