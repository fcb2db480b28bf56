#pragma once
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quillmark {

// The value of the option at arguments[i], which is arguments[i + 1]; i is left on it.
// Throws UsageError when the value is missing.
std::string OptionText(const std::vector<std::string>& arguments, std::size_t& i);

// The same value as a number from 1 to `most`; throws UsageError for any other.
int NumberOption(const std::vector<std::string>& arguments, std::size_t& i, int most);

// How long a tool waits for the end of its print jobs: --wait SECONDS (1 to 3600), or
// nothing for --no-wait.
using JobWait = std::optional<std::chrono::seconds>;

// Reads --wait SECONDS or --no-wait at arguments[i] into `wait`, leaving i on the last word
// it used; false for any other option. Throws UsageError for a wrong number of seconds.
bool ReadWaitOption(const std::vector<std::string>& arguments, std::size_t& i, JobWait& wait);

}  // namespace quillmark
