#pragma once
#include <string>

namespace quillmark {

// The directory the running program was started from, ending in "/", so that what is
// installed beside it (the render tool, ../share/quillmark) is found wherever the program is
// installed; empty when the kernel does not say.
std::string ProgramDirectory();

// The helper program `name` (quillmark-unpack, quillmark-spool), which only the programs run:
// installed apart from the commands, at the same path from the running program's directory
// (../libexec/quillmark/NAME), in the build tree as in the package; for a helper, beside it.
std::string HelperProgram(const std::string& name);

}  // namespace quillmark
