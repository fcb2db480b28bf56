/*
 * Reads option values from a list of words by index. Each reader leaves the index on the last word
 * it used, so the caller's loop can simply step to the next one.
 */
#include "batch/tool_options.h"

#include "batch/tool_errors.h"

namespace quillmark {

std::string OptionText(const std::vector<std::string>& arguments, std::size_t& i) {
  const std::string& name = arguments[i];
  if (++i == arguments.size()) throw UsageError{name + " needs a value"};
  return arguments[i];
}

int NumberOption(const std::vector<std::string>& arguments, std::size_t& i, int most) {
  const std::string& name = arguments[i];
  if (i + 1 == arguments.size()) throw UsageError{name + " needs a number"};
  const std::string& text = arguments[++i];
  // Length and digits are tested first, so std::stoi can neither fail nor overflow: "99999" falls
  // on its length, "-5" on its sign and "0" on the lower bound, while "0060" passes as 60.
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != text.npos ||
      std::stoi(text) < 1 || std::stoi(text) > most) {
    throw UsageError{name + " takes 1 to " + std::to_string(most) + ", not " + text};
  }
  return std::stoi(text);
}

bool ReadWaitOption(const std::vector<std::string>& arguments, std::size_t& i, JobWait& wait) {
  constexpr int kMostSeconds = 3600;
  if (arguments[i] == "--no-wait") {
    wait.reset();
  } else if (arguments[i] == "--wait") {
    wait = std::chrono::seconds(NumberOption(arguments, i, kMostSeconds));
  } else {
    return false;
  }
  return true;
}

}  // namespace quillmark
