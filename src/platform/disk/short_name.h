#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace quillmark {

// Whether a CP437 name is a DOS 8.3 name as it stands: 1-8 characters, optionally a dot and
// 1-3 more, in upper case, with no blank and no character DOS forbids.
bool IsShortName(std::string_view name);

// A host (UTF-8) name as DOS text: CP437 in upper case, blanks dropped, characters DOS forbids
// and characters CP437 lacks as "_". The dots stay.
std::string DosNameText(std::string_view hostName);

// The short names DOS shows for the entries of one host directory, index for index. A name
// that is a valid 8.3 name once turned into DOS text keeps it (the first one, when two give
// the same); every other becomes the first 8 - digits - 1 characters of its base, "~N" and its
// last extension cut to 3, with the lowest N still free. `hostNames` must be sorted, so that
// the numbers come out the same on every machine.
std::vector<std::string> ShortNames(const std::vector<std::string>& hostNames);

}  // namespace quillmark
