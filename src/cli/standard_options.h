#pragma once
#include <string_view>

namespace quillmark {

// The two options every program of ours takes, as Linux programs do: a lone "--help" prints
// `usage` and a lone "--version" the program's name and version, both on standard output.
// True when the command line was one of them and the program is to end (with status 0).
// Any other command line is left to the program.
bool AnswerStandardOption(int argc, char** argv, std::string_view program, std::string_view usage);

}  // namespace quillmark
