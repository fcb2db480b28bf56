#pragma once
#include <string>

namespace quillmark {

// The bytes a printer code stands for: each group of three characters from the left is the
// decimal value of one byte ("027071" gives ESC G); a shorter last group counts as it is
// ("0277" gives 27, 7). A group above 255, which only a file edited by hand can hold, is
// reduced modulo 256.
std::string CodeToBytes(const std::string& codeText);

}  // namespace quillmark
