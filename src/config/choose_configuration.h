#pragma once
#include <functional>
#include <string>

#include "config/configuration_file.h"
#include "platform/disk/dos.h"
#include "records/settings.h"
#include "ui/console.h"

namespace quillmark {

// Where the chooser lists configuration files (the home directory, with the attributes its
// search admits), and how the caller redraws the parts of the screen it owns: the status panel
// and the disk comment lines.
struct ChooserOptions {
  std::string homeDir;
  int searchAttributes;
  std::function<void()> drawStatusPanel;
  std::function<void()> drawCommentLines;
};

// The Load Configuration File command: lists the configuration files of the home directory,
// lets the user mark one (the last marked one wins; none keeps configName) and loads it,
// repeating with an empty name until a load succeeds. When a load fails with no file listed to
// mark, it returns with the settings and configName as they were.
void ChooseConfiguration(Console& console, Dos& dos, const DosFiles& files, Settings& settings,
                         std::string& configName, const ChooserOptions& options);

}  // namespace quillmark
