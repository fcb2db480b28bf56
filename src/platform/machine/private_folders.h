#pragma once
#include <string>

namespace quillmark {

// Makes the folder `path` and each folder above it that is missing, each with access for
// its owner alone (0700, whatever the umask), as the folders of a user's own configuration
// and data are made. Folders already there keep their modes. False, with errno set, when a
// folder cannot be made.
bool CreatePrivateFolders(const std::string& path);

}  // namespace quillmark
