#pragma once
#include <string>
#include <vector>

namespace quillmark {

// What a run of one of our tools (`arguments`, its path first) writes on its standard
// output, every line, read as it comes so that no answer is too long for the pipe. Throws
// Failure 25 when it cannot be run, fails, or is silent for 30 seconds.
std::vector<std::string> ToolAnswer(const std::vector<std::string>& arguments);

}  // namespace quillmark
