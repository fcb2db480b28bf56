#pragma once
#include <string>

#include "ui/colours.h"
#include "ui/console.h"

namespace quillmark {

// The bytes a printer code stands for: each group of three characters from the left is the
// decimal value of one byte ("027071" gives ESC G); a shorter last group counts as it is
// ("0277" gives 27, 7). A group above 255, which only a file edited by hand can hold, is
// reduced modulo 256.
std::string CodeToBytes(const std::string& codeText);

// Edits one printer code in place in a field of `width` that opens showing codeText, and
// returns only a text of whole groups of three digits, each 000 to 255 (or an empty one).
// A refused text gets its message on row 25 until a key is pressed and is edited again.
std::string EditPrinterCode(Console& console, int row, int column, int width, Colours colours,
                            const std::string& prompt, const std::string& codeText);

}  // namespace quillmark
