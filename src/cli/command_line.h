#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark {

// One option a tool takes, a row of its options table: the table reads the command line and
// writes the options' part of --help.
struct ToolOption {
  std::string_view name;   // the long name: "stock" for --stock
  char letter = 0;         // the short one: 'o' for -o; 0 for none
  std::string_view value;  // what its value is called in the help ("N", "FILE"); empty: none
  std::string_view help;   // what it does, one line
};

// The options every tool takes besides its own: -h/--help, --version.
inline constexpr ToolOption kHelpOption{"help", 'h', "", "print this help and exit"};
inline constexpr ToolOption kVersionOption{"version", 0, "", "print the version and exit"};

// One option as the command line gives it.
struct GivenOption {
  std::string_view name;  // the table row's long name
  std::string value;      // empty for an option that takes none
};

// A command line read: its options and its operands, each in the order given.
struct CommandLine {
  std::vector<GivenOption> options;
  std::vector<std::string> operands;

  bool Has(std::string_view name) const;
};

// Reads `arguments` (the words after the program's name) with getopt_long, as GNU programs
// are read: --name=VALUE and --name VALUE, a long name cut short while it is still the only
// one it can be, -xVALUE and -x VALUE, flags, options among the operands, and "--" ending the
// options. With `operandEnds` the first operand ends them instead (a command word, whose own
// options follow it). Throws UsageError naming an option that is unknown, lacks its value or
// takes none.
CommandLine ReadCommandLine(std::span<const ToolOption> table,
                            const std::vector<std::string>& arguments, bool operandEnds = false);

// The lines of --help for the options of `table`, aligned:
//   "  -o, --output=FILE   where the labels go\n"
std::string OptionsHelp(std::span<const ToolOption> table);

// `value`, the value of `option` (as named on the command line), as a number from 1 to
// `most`; throws UsageError ("--stock takes 1 to 6, not 9") for any other text.
int NumberValue(std::string_view option, const std::string& value, int most);

}  // namespace quillmark
