/*
 * Collects a child program's output until NextLine yields nothing, then calls Finish; a throw from
 * either discards the lines gathered.
 */
#include "web/tool_answer.h"

#include "platform/printer/print_process.h"

namespace quillmark {

std::vector<std::string> ToolAnswer(const std::vector<std::string>& arguments) {
  PrintProcess run(arguments, PrintProcess::Output::Kept);
  std::vector<std::string> lines;
  while (std::optional<std::string> line = run.NextLine({})) lines.push_back(std::move(*line));
  run.Finish({});
  return lines;
}

}  // namespace quillmark
