#pragma once
#include <string>
#include <string_view>

namespace quillmark {

// A name or pattern as the 8 + 3 characters of a directory slot, blank-padded; a "*" fills
// the rest of its part with "?". "." and ".." stay themselves.
std::string WildcardSlot(std::string_view name);

// Whether `name` ("README.TXT") passes `pattern` in its slot form, as find first tests it: a
// "?" takes any character, a blank included.
bool MatchesWildcardSlot(std::string_view pattern, const std::string& name);

}  // namespace quillmark
