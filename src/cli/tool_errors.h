#pragma once
#include <string>

namespace quillmark {

// A command line a tool cannot follow: said with a pointer to --help, exit status 2.
struct UsageError {
  std::string message;
};

// A file, disk, printer or library a tool cannot use: said, exit status 1.
struct ToolError {
  std::string message;
};

}  // namespace quillmark
