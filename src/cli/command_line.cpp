/*
 * Reads a tool's command line through getopt_long and writes the help for the same options, both
 * from one ToolOption table. ReadCommandLine turns the rows into getopt_long's own tables, and
 * CodeOf and RowOf translate between a row and the code that comes back. Errors leave as
 * UsageError. The parser's state is global to the C library, so two reads must not run at once.
 */
#include "cli/command_line.h"

#include <getopt.h>

#include <algorithm>

#include "cli/tool_errors.h"

namespace quillmark {
namespace {

// getopt_long's code for a row: its letter, or past every letter for a row with none.
int CodeOf(const std::span<const ToolOption> table, std::size_t row) {
  // A row 1 without a letter gets 257, which no letter can equal.
  return table[row].letter != 0 ? table[row].letter : 256 + static_cast<int>(row);
}

// Null when no row has the code, as for 0, which CodeOf never gives.
const ToolOption* RowOf(const std::span<const ToolOption> table, int code) {
  for (std::size_t row = 0; row < table.size(); ++row) {
    if (CodeOf(table, row) == code) return &table[row];
  }
  return nullptr;
}

// What is wrong with `word`, a long option getopt_long found no row for: a name no option has,
// or the start of several.
std::string UnknownLongOption(const std::span<const ToolOption> table, std::string_view word) {
  // For "--st=3" this takes the 2 characters "st"; without "=", npos - 2 is still longer than any
  // word, so the rest is taken.
  const std::string_view name = word.substr(2, word.find('=') - 2);
  std::string candidates;
  int count = 0;
  for (const ToolOption& option : table) {
    if (!option.name.starts_with(name)) continue;
    candidates += std::string(count++ == 0 ? "" : ", ") + "--" + std::string(option.name);
  }
  if (count < 2) return "unknown option --" + std::string(name);
  return "--" + std::string(name) + " is short for more than one option: " + candidates;
}

// The words getopt_long reads, in storage of their own: it reorders them.
class ArgumentVector {
 public:
  // getopt_long starts at index 1, so "tool" fills the program name's place. All words go in
  // before any pointer is taken, as growing the vector would move them.
  explicit ArgumentVector(const std::vector<std::string>& arguments) : words_{"tool"} {
    words_.insert(words_.end(), arguments.begin(), arguments.end());
    for (std::string& word : words_) pointers_.push_back(word.data());
    pointers_.push_back(nullptr);
  }
  int count() const { return static_cast<int>(words_.size()); }
  char** data() { return pointers_.data(); }
  // Reads through the pointers, which getopt_long reorders, not through words_, which keeps the
  // given order.
  std::string_view operator[](int i) const { return pointers_[static_cast<std::size_t>(i)]; }

 private:
  std::vector<std::string> words_;
  std::vector<char*> pointers_;
};

}  // namespace

// Options are kept under their long names, so Has("help") also finds a typed -h.
bool CommandLine::Has(std::string_view name) const {
  return std::ranges::any_of(options, [&](const GivenOption& o) { return o.name == name; });
}

CommandLine ReadCommandLine(std::span<const ToolOption> table,
                            const std::vector<std::string>& arguments, bool operandEnds) {
  // "+" stops at the first operand, ":" has a missing value told apart from an unknown option.
  std::string letters = operandEnds ? "+:" : ":";
  std::vector<std::string> names;
  // longOptions keeps pointers into these strings; without the reserve, growth would move them and
  // leave the pointers dangling.
  names.reserve(table.size());
  std::vector<option> longOptions;
  for (std::size_t row = 0; row < table.size(); ++row) {
    const ToolOption& o = table[row];
    const int argument = o.value.empty() ? no_argument : required_argument;
    if (o.letter != 0) letters += std::string(1, o.letter) + (o.value.empty() ? "" : ":");
    names.emplace_back(o.name);
    longOptions.push_back({names.back().c_str(), argument, nullptr, CodeOf(table, row)});
  }
  // getopt_long finds the end of the table by this row of zeros.
  longOptions.push_back({nullptr, 0, nullptr, 0});
  ArgumentVector argv(arguments);
  CommandLine line;
  // getopt_long keeps its place in globals of the C library: 0 starts it afresh.
  optind = 0;
  // Silences getopt_long's own messages, since the errors are thrown instead.
  opterr = 0;
  for (;;) {
    const int code =
        getopt_long(argv.count(), argv.data(), letters.c_str(), longOptions.data(), nullptr);
    if (code == -1) break;
    const std::string_view word = argv[optind - 1];
    if (code == ':') throw UsageError{std::string(word) + " needs a value"};
    if (code == '?') {
      // For "--help=x" optopt holds the code of the row, 'h'; for an unknown or ambiguous long
      // name it is 0, and for an unknown short option its letter.
      if (const ToolOption* flag = RowOf(table, optopt); flag && word.starts_with("--"))
        throw UsageError{"--" + std::string(flag->name) + " takes no value"};
      if (optopt != 0) throw UsageError{"unknown option -" + std::string(1, char(optopt))};
      throw UsageError{UnknownLongOption(table, word)};
    }
    line.options.push_back({RowOf(table, code)->name, optarg ? optarg : ""});
  }
  // By now the operands stand last, in their given order. With operandEnds, this is everything
  // from the first operand on, options included.
  for (int i = optind; i < argv.count(); ++i) line.operands.emplace_back(argv[i]);
  return line;
}

std::string OptionsHelp(std::span<const ToolOption> table) {
  std::vector<std::string> left;
  std::size_t width = 0;
  for (const ToolOption& o : table) {
    // Six blanks are as wide as "  -o, ", so the long names line up.
    std::string text = o.letter != 0 ? std::string("  -") + o.letter + ", " : std::string(6, ' ');
    text += "--" + std::string(o.name) + (o.value.empty() ? "" : "=" + std::string(o.value));
    width = std::max(width, text.size());
    left.push_back(std::move(text));
  }
  std::string help;
  for (std::size_t row = 0; row < table.size(); ++row) {
    help += left[row] + std::string(width + 2 - left[row].size(), ' ') +
            std::string(table[row].help) + "\n";
  }
  return help;
}

int NumberValue(std::string_view option, const std::string& value, int most) {
  // Four digits at most keep stoi from overflowing, and the test for empty keeps it from throwing;
  // "007" passes as 7.
  const bool digits = !value.empty() && value.size() <= 4 &&
                      value.find_first_not_of("0123456789") == std::string::npos;
  if (!digits || std::stoi(value) < 1 || std::stoi(value) > most) {
    throw UsageError{std::string(option) + " takes 1 to " + std::to_string(most) + ", not " +
                     value};
  }
  return std::stoi(value);
}

}  // namespace quillmark
