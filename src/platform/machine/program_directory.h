#pragma once
#include <string>

namespace quillmark {

// The directory the running program was started from, ending in "/", so that what is
// installed beside it (the render tool, ../share/quillmark) is found wherever the program is
// installed; empty when the kernel does not say.
std::string ProgramDirectory();

}  // namespace quillmark
