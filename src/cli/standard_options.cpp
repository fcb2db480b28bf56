/*
 * Answers a lone --help or --version on standard output, and leaves other command lines alone.
 */
#include "cli/standard_options.h"

#include <cstdio>
#include <string_view>

namespace quillmark {

bool AnswerStandardOption(int argc, char** argv, std::string_view program, std::string_view usage) {
  if (argc != 2) return false;
  const std::string_view option = argv[1];
  if (option == "--help") {
    // Written by length, as a string_view need not end in a null character.
    std::fwrite(usage.data(), 1, usage.size(), stdout);
  } else if (option == "--version") {
    std::printf("%.*s %s\n", static_cast<int>(program.size()), program.data(), QM_VERSION);
  } else {
    return false;
  }
  std::fflush(stdout);
  return true;
}

}  // namespace quillmark
