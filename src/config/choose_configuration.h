#pragma once
#include <functional>
#include <string>

#include "config/configuration_file.h"
#include "platform/disk/dos.h"
#include "records/settings.h"
#include "ui/console.h"

namespace quillmark {

// The Load Configuration File command: lists the configuration files of homeDir, lets the
// user mark one (the last marked one wins; none keeps configName) and loads it, repeating
// with an empty name until a load succeeds. When a load fails with no file listed to mark,
// it returns with the settings and configName as they were. The status panel and the disk comment
// lines belong to the caller, which redraws them through the two callbacks.
void ChooseConfiguration(Console& console, Dos& dos, const DosFiles& files, Settings& settings,
                         const std::string& homeDir, std::string& configName, int searchAttributes,
                         const std::function<void()>& drawStatusPanel,
                         const std::function<void()>& drawCommentLines);

}  // namespace quillmark
