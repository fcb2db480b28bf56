#pragma once
#include <string>
#include <string_view>

namespace quillmark {

// The library holds text as UTF-8, so that the sqlite3 shell, an export and a search read it
// as any other text, and it gives back every CP437 byte it was given: the bytes 0-127 stay
// themselves (control bytes from a hostile disk included), the upper half becomes the glyphs
// the screen shows.
std::string LibraryText(std::string_view cp437);
std::string Cp437FromLibrary(std::string_view utf8);

}  // namespace quillmark
