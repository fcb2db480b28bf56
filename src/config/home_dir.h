#pragma once
#include <string>
#include <vector>

namespace quillmark {

// The directory that holds the configuration files, from the first environment string named
// QM4 (in any case): its whole value, blanks trimmed, a "\" appended when missing, upper
// case. Empty when no such string exists: files are then looked up in the
// current directory.
std::string HomeDir(const std::vector<std::string>& environmentStrings);

// Whether an environment string is the one HomeDir reads: named QM4, in any case.
bool NamesHomeDir(const std::string& entry);

// The command tail as start-up reads it: leading blanks dropped, a-z upper-cased, trailing
// blanks kept (they become part of the configuration name).
std::string ReadCommandTail(const std::string& tail);

}  // namespace quillmark
