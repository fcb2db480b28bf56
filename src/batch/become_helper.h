#pragma once
#include <string>
#include <vector>

namespace quillmark {

// Becomes the helper program `name` (see HelperProgram) with `arguments` after its own path,
// the standard output written out first: how a tool hands a command to the helper that loads
// the library it needs. Returns only by throwing ToolError when the helper cannot be run.
[[noreturn]] void BecomeHelper(const std::string& name, const std::vector<std::string>& arguments);

}  // namespace quillmark
