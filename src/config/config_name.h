#pragma once
#include <string>

namespace quillmark {

// Text with a-z in upper case; other characters, CP437 letters above 127 included, stay as
// typed, as the program's upper-casing has always left them.
std::string UpperCase(std::string text);

// The configuration file name for a name the user gave: everything from the first full stop
// on is dropped, the rest upper-cased and ".CFG" appended ("Disk.A" gives "DISK.CFG", an empty
// name ".CFG").
std::string NormaliseConfigName(const std::string& configName);

}  // namespace quillmark
