/*
 * Checks how command lines are read for two kinds of tool, one that takes operands directly and
 * one with a table of commands, and what help they print. The constant descriptions at the top are
 * the shared input. Asked puts a command line through ReadToolRequest and flattens the outcome, be
 * it an answer, something to run or a UsageError, into one string, so a table row needs just a
 * tool, its arguments and the expected text. The last test compares whole help texts, layout
 * included.
 */
#include "cli/tool_description.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/tool_errors.h"

namespace quillmark {
namespace {

// Fills the handler slot of the commands below. The tests look at which command was read and do
// not call its handler.
int Runs(const CommandLine&) {
  return 0;
}

// A 0 in the second place means the option has no one-letter form. The "N" names the value it
// takes, so both "--stock=3" and "--stock 3" give stock the value 3.
constexpr ToolOption kToolOptions[] = {{"stock", 0, "N", "the label size"}};
constexpr ToolDescription kPlain{"qm-plain", "usage: qm-plain [--stock N] DISK...\n",
                                 "Reads disks.\n", kToolOptions};

// An empty value name, as for "partial", marks an option that takes no value: it is read back as
// "partial=" and its help line has no "=" part.
constexpr ToolOption kPrintOptions[] = {
    {"stock", 0, "N", "the label size"},
    {"output", 'o', "FILE", "where the labels go"},
    {"partial", 0, "", "a partial read too"},
};
// The two numbers are the fewest and the most operands a command takes: none for list, exactly one
// for print, one or more for search. A count outside them is answered with the command's own usage
// line as the error.
constexpr ToolCommand kCommands[] = {
    {"list", "list", "Lists the disks.\n", {}, 0, 0, Runs},
    {"print", "print DISK [--stock N]", "Prints a disk's labels.\n", kPrintOptions, 1, 1, Runs},
    {"search", "search PATTERN...", "Finds files.\n", {}, 1, kAnyOperands, Runs},
};
// The usage text stays empty here, since the synopsis is put together from the commands' own usage
// lines.
constexpr ToolDescription kOfCommands{"qm-cmds", {}, "Keeps disks.\n", {}, kCommands};

// What a command line asks, in short: "answer: " and the first line of the text printed,
// "run COMMAND: " and what it runs on (as "name=value" for each option, then the operands
// after a "|"), or "usage error: " and its message.
std::string Asked(const ToolDescription& tool, const std::vector<std::string>& arguments) {
  try {
    const ToolRequest request = ReadToolRequest(tool, arguments);
    // The answer is looked at first because a request that has one need not name a command. If the
    // text has no line end, find gives npos and substr takes all of it.
    if (request.answer) return "answer: " + request.answer->substr(0, request.answer->find('\n'));
    // A tool without commands leaves the command null, which is why its rows expect "run :" with
    // no name.
    std::string text = "run " + std::string(request.command ? request.command->name : "") + ":";
    for (const GivenOption& option : request.line.options)
      text += " " + std::string(option.name) + "=" + option.value;
    text += " |";
    for (const std::string& operand : request.line.operands) text += " " + operand;
    return text;
  } catch (const UsageError& error) {
    return "usage error: " + error.message;
  }
}

TEST(ReadToolRequest, EveryToolAndEveryCommandReadsTheSameWay) {
  struct Case {
    const ToolDescription* tool;
    std::vector<std::string> arguments;
    std::string asked;
  };
  // The place of a word decides its meaning. After "--" even "--stock" and "-1" are operands, and
  // "--help print" asks for the tool's help while "print --help" asks for the command's.
  const Case cases[] = {
      {&kPlain, {"--stock=3", "a.img"}, "run : stock=3 | a.img"},
      {&kPlain, {"--stock", "3", "a.img"}, "run : stock=3 | a.img"},
      {&kPlain, {"a.img", "--", "--stock"}, "run : | a.img --stock"},
      {&kPlain, {"-h"}, "answer: usage: qm-plain [--stock N] DISK..."},
      {&kPlain, {"a.img", "--help"}, "answer: usage: qm-plain [--stock N] DISK..."},
      {&kPlain, {"--version"}, "answer: qm-plain " QM_VERSION},
      {&kPlain, {"--zap"}, "usage error: unknown option --zap"},
      {&kPlain, {"--help=x"}, "usage error: --help takes no value"},
      {&kOfCommands, {"print", "--stock=3", "1"}, "run print: stock=3 | 1"},
      {&kOfCommands, {"print", "--stock", "3", "1"}, "run print: stock=3 | 1"},
      {&kOfCommands,
       {"print", "-ox.pdf", "--partial", "1"},
       "run print: output=x.pdf partial= | 1"},
      {&kOfCommands, {"print", "--", "-1"}, "run print: | -1"},
      {&kOfCommands, {"search", "a", "b", "c"}, "run search: | a b c"},
      {&kOfCommands, {"list"}, "run list: |"},
      {&kOfCommands, {"-h"}, "answer: usage:"},
      {&kOfCommands, {"--help", "print"}, "answer: usage:"},
      {&kOfCommands, {"print", "--help"}, "answer: usage: qm-cmds print DISK [--stock N]"},
      {&kOfCommands, {"list", "-h"}, "answer: usage: qm-cmds list"},
      {&kOfCommands, {"--version"}, "answer: qm-cmds " QM_VERSION},
      {&kOfCommands, {}, "usage error: no command given"},
      {&kOfCommands, {"--zap", "list"}, "usage error: unknown option --zap"},
      {&kOfCommands, {"frob"}, "usage error: unknown command frob"},
      {&kOfCommands, {"list", "--stock=3"}, "usage error: unknown option --stock"},
      {&kOfCommands, {"print", "--zap", "1"}, "usage error: unknown option --zap"},
      {&kOfCommands, {"print", "1", "--stock"}, "usage error: --stock needs a value"},
      {&kOfCommands, {"print"}, "usage error: usage: qm-cmds print DISK [--stock N]"},
      {&kOfCommands, {"print", "1", "2"}, "usage error: usage: qm-cmds print DISK [--stock N]"},
      {&kOfCommands, {"list", "1"}, "usage error: usage: qm-cmds list"},
      {&kOfCommands, {"search"}, "usage error: usage: qm-cmds search PATTERN..."},
  };
  for (const Case& c : cases) {
    std::string arguments;
    for (const std::string& word : c.arguments) arguments += " " + word;
    // Shows the whole command line with a failure, as the rows have no names of their own.
    SCOPED_TRACE(std::string(c.tool->name) + arguments);
    EXPECT_EQ(Asked(*c.tool, c.arguments), c.asked);
  }
}

// The descriptions line up two blanks after the longest option. Here that is "      --version", 15
// characters wide, so they start after 17; in print's help "  -o, --output=FILE" is 19 wide and
// moves them to 21.
TEST(HelpText, ATableOfCommandsGivesTheSynopsisAndEachCommandItsOwnHelp) {
  EXPECT_EQ(HelpText(kOfCommands),
            "usage:\n"
            "  qm-cmds list\n"
            "  qm-cmds print DISK [--stock N]\n"
            "  qm-cmds search PATTERN...\n"
            "  qm-cmds --help | --version\n"
            "\n"
            "Keeps disks.\n"
            "Each command takes --help.\n"
            "Options:\n"
            "  -h, --help     print this help and exit\n"
            "      --version  print the version and exit\n");
  EXPECT_EQ(*ReadToolRequest(kOfCommands, {"print", "-h"}).answer,
            "usage: qm-cmds print DISK [--stock N]\n"
            "\n"
            "Prints a disk's labels.\n"
            "Options:\n"
            "      --stock=N      the label size\n"
            "  -o, --output=FILE  where the labels go\n"
            "      --partial      a partial read too\n"
            "  -h, --help         print this help and exit\n");
}

}  // namespace
}  // namespace quillmark
