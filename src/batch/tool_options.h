#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace quillmark {

// The value of the option at arguments[i], which is arguments[i + 1]; i is left on it.
// Throws UsageError when the value is missing.
std::string OptionText(const std::vector<std::string>& arguments, std::size_t& i);

// The same value as a number from 1 to `most`; throws UsageError for any other.
int NumberOption(const std::vector<std::string>& arguments, std::size_t& i, int most);

}  // namespace quillmark
