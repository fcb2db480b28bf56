/*
 * Splits the spool tool's answer into lines, then each line into words copied out as strings, so
 * the result outlives the text.
 */
#include "platform/printer/spool_tool.h"

#include "platform/machine/program_directory.h"

namespace quillmark {
namespace {

// The parts of `text` between the separators `separator`, empty ones left out.
std::vector<std::string_view> Parts(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find(separator), text.size());
    if (end > 0) parts.push_back(text.substr(0, end));
    // The last part has no separator after it: for "ab", end is 2 and end + 1 would overrun, so 2
    // is removed.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return parts;
}

}  // namespace

std::string InstalledSpoolTool() {
  return HelperProgram("quillmark-spool");
}

std::vector<std::vector<std::string>> AnswerLines(std::string_view answer) {
  std::vector<std::vector<std::string>> lines;
  for (const std::string_view line : Parts(answer, '\n')) {
    std::vector<std::string> words;
    for (const std::string_view word : Parts(line, ' ')) words.emplace_back(word);
    // A line of blanks alone is dropped, so every line returned has a first word.
    if (!words.empty()) lines.push_back(std::move(words));
  }
  return lines;
}

}  // namespace quillmark
