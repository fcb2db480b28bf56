#pragma once
#include <string>
#include <string_view>

namespace quillmark {

// One CP437 character in DOS's upper case: a-z, and the accented letters whose capitals
// CP437 holds (ü Ü, é É, ä Ä, å Å, ç Ç, æ Æ, ö Ö, ñ Ñ); every other byte as it is.
char DosUpperOf(char c);

// CP437 text in DOS's upper case, as DOS compares names of files and devices.
std::string DosUpper(std::string_view cp437);

}  // namespace quillmark
