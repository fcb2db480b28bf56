/*
 * Turns a ToolDescription into help text and a command line into a ToolRequest. ReadToolRequest
 * reads the tool's own options first; for a tool of commands it then finds the command by its
 * first operand and has ReadCommand read the remaining words with that command's options. Help and
 * version text is returned in the answer, not printed, and misuse is thrown as UsageError.
 */
#include "cli/tool_description.h"

#include "cli/tool_errors.h"

namespace quillmark {
namespace {

// `options` with those every tool and every command takes after them: -h/--help, and for a
// tool --version.
std::vector<ToolOption> WithStandard(std::span<const ToolOption> options, bool version) {
  // Copies the rows but not their text, so the option names in a CommandLine stay valid after this
  // table is gone.
  std::vector<ToolOption> table(options.begin(), options.end());
  table.push_back(kHelpOption);
  if (version) table.push_back(kVersionOption);
  return table;
}

// The synopsis of a tool of commands: a line for each, and one for its own options.
std::string CommandsSynopsis(const ToolDescription& tool) {
  const std::string name(tool.name);
  std::string text = "usage:\n";
  for (const ToolCommand& command : tool.commands) {
    text += "  " + name + " " + std::string(command.usage) + "\n";
  }
  return text + "  " + name + " --help | --version\n";
}

std::string CommandHelp(const ToolDescription& tool, const ToolCommand& command) {
  return "usage: " + std::string(tool.name) + " " + std::string(command.usage) + "\n\n" +
         std::string(command.help) + "Options:\n" +
         OptionsHelp(WithStandard(command.options, false));
}

// Names must match in full, unlike long options. The request keeps a pointer to the row returned,
// so the commands table must outlive it.
const ToolCommand& CommandNamed(const ToolDescription& tool, const std::string& name) {
  for (const ToolCommand& command : tool.commands) {
    if (command.name == name) return command;
  }
  throw UsageError{"unknown command " + name};
}

// The request of the words after a command's name.
ToolRequest ReadCommand(const ToolDescription& tool, const ToolCommand& command,
                        const std::vector<std::string>& arguments) {
  ToolRequest request{std::nullopt, &command,
                      ReadCommandLine(WithStandard(command.options, false), arguments)};
  // Help comes before the operand count, so a command's --help works without its operands.
  if (request.line.Has(kHelpOption.name)) {
    request.answer = CommandHelp(tool, command);
  } else if (const std::size_t count = request.line.operands.size();
             count < command.fewest || count > command.most) {
    throw UsageError{"usage: " + std::string(tool.name) + " " + std::string(command.usage)};
  }
  return request;
}

}  // namespace

std::string HelpText(const ToolDescription& tool) {
  const bool commands = !tool.commands.empty();
  return (commands ? CommandsSynopsis(tool) : std::string(tool.synopsis)) + "\n" +
         std::string(tool.about) + (commands ? "Each command takes --help.\n" : "") + "Options:\n" +
         OptionsHelp(WithStandard(tool.options, true));
}

ToolRequest ReadToolRequest(const ToolDescription& tool,
                            const std::vector<std::string>& arguments) {
  const bool commands = !tool.commands.empty();
  // Passing `commands` as operandEnds stops at the command word: in "show --full", --full is left
  // for the command's table.
  ToolRequest request{std::nullopt, nullptr,
                      ReadCommandLine(WithStandard(tool.options, true), arguments, commands)};
  const CommandLine& line = request.line;
  // Help wins over version, and both win over a command, whose words are then not examined.
  if (line.Has(kHelpOption.name)) {
    request.answer = HelpText(tool);
  } else if (line.Has(kVersionOption.name)) {
    request.answer = std::string(tool.name) + " " + QM_VERSION + "\n";
  } else if (commands) {
    if (line.operands.empty()) throw UsageError{"no command given"};
    const std::vector<std::string> rest(line.operands.begin() + 1, line.operands.end());
    return ReadCommand(tool, CommandNamed(tool, line.operands.front()), rest);
  }
  return request;
}

}  // namespace quillmark
