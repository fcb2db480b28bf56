#pragma once
#include <string>
#include <string_view>

namespace quillmark::testing {

// Compares `actual` with tests/golden/<name>; with QM_UPDATE_GOLDEN=1 in the environment
// the file is rewritten instead (read it by eye before committing it).
void ExpectGolden(const std::string& name, const std::string& actual);

// Printer bytes in a readable form: control codes as <ESC>, <SI>, <CR><LF> followed by a
// line break, other bytes below 32 or above 126 as <nnn>.
std::string ReadableBytes(std::string_view bytes);

// A fresh empty directory under the build tree for one test's files.
std::string ScratchDirectory(const std::string& name);

}  // namespace quillmark::testing
