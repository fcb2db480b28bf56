#pragma once
#include <string>

#include "platform/text/cp437.h"

namespace quillmark {

// The configuration file name for a name the user gave: everything from the first full stop
// on is dropped, the rest upper-cased and ".CFG" appended ("Disk.A" gives "DISK.CFG", an empty
// name ".CFG").
std::string NormaliseConfigName(const std::string& configName);

}  // namespace quillmark
