// Any command line (the bytes split into words at each NUL): reading it with an options table
// either gives options of the table, each with a value exactly when it takes one, or fails
// with a UsageError; nothing may crash, and each reading starts afresh.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/tool_errors.h"

namespace {

constexpr quillmark::ToolOption kTable[] = {
    {"stock", 0, "N", ""},       {"comment", 0, "TEXT", ""}, {"comments", 0, "FILE", ""},
    {"output", 'o', "FILE", ""}, {"record", 0, "", ""},      {"full", 'f', "", ""},
    quillmark::kHelpOption,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      words.emplace_back();
    } else {
      words.back() += static_cast<char>(data[i]);
    }
  }
  for (const bool operandEnds : {false, true}) {
    try {
      const quillmark::CommandLine line = quillmark::ReadCommandLine(kTable, words, operandEnds);
      for (const quillmark::GivenOption& given : line.options) {
        const quillmark::ToolOption* row = nullptr;
        for (const quillmark::ToolOption& option : kTable) {
          if (option.name == given.name) row = &option;
        }
        if (row == nullptr) std::abort();
        if (row->value.empty() && !given.value.empty()) std::abort();
      }
    } catch (const quillmark::UsageError&) {
    }
  }
  return 0;
}
