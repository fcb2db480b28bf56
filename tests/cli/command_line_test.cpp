/*
 * Checks how a table of options turns a list of arguments into named values and operands, and how
 * the same table is printed as help. Read flattens a parsed line into one string, so a case
 * compares names, values, order and operands in a single assertion. Bad input is expected to
 * arrive as a UsageError whose exact wording is compared. NumberValue is tested apart from the
 * table, with the option's name passed in only for its message.
 */
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <optional>

#include "cli/tool_errors.h"

namespace quillmark {
namespace {

// The names overlap on purpose: "comment" is both a full name and the start of "comments", and
// "copies" shares only "co" with them. Order matters too, since the ambiguity messages list
// matches in table order and the help test takes the first five and last two entries.
constexpr ToolOption kTable[] = {
    {"stock", 0, "N", "the label size"},
    {"comment", 0, "TEXT", "a disk comment line"},
    {"comments", 0, "FILE", "the comments file"},
    {"copies", 0, "N", "copies"},
    {"output", 'o', "FILE", "the drawing"},
    {"record", 0, "", "record the reads"},
    {"full", 'f', "", "every level"},
};

// A command line read, as "name=value" for each option and the operands after a "|".
std::string Read(const std::vector<std::string>& arguments, bool operandEnds = false) {
  const CommandLine line = ReadCommandLine(kTable, arguments, operandEnds);
  std::string text;
  // Options print under their long name even when given as a letter, so -o x.pdf becomes
  // "output=x.pdf". A flag has an empty value and prints as "record=".
  for (const GivenOption& option : line.options)
    text += std::string(option.name) + "=" + option.value + " ";
  text += "|";
  for (const std::string& operand : line.operands) text += " " + operand;
  return text;
}

TEST(ReadCommandLine, ReadsTheFormsGnuProgramsTake) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string read;
  };
  // In "-fox.pdf", f takes no value, so reading goes on to o, which takes the rest, "x.pdf". An
  // option that needs a value takes the next argument even if it starts with a dash.
  const Case cases[] = {
      {"value after a space", {"--stock", "3", "a.img"}, "stock=3 | a.img"},
      {"value after =", {"--stock=3", "a.img"}, "stock=3 | a.img"},
      {"empty value after =", {"--comment=", "a.img"}, "comment= | a.img"},
      {"a value that starts with -", {"--comment", "-dash-", "a.img"}, "comment=-dash- | a.img"},
      {"a value with =", {"--comment=a=b", "a.img"}, "comment=a=b | a.img"},
      {"short with its value joined", {"-ox.pdf", "a.img"}, "output=x.pdf | a.img"},
      {"short with its value apart", {"-o", "x.pdf", "a.img"}, "output=x.pdf | a.img"},
      {"long name of the short one", {"--output=x.pdf", "a.img"}, "output=x.pdf | a.img"},
      {"flags", {"--record", "-f", "a.img"}, "record= full= | a.img"},
      {"flags together", {"-fox.pdf"}, "full= output=x.pdf |"},
      {"options among the operands",
       {"a.img", "--record", "b.img", "--stock", "2"},
       "record= stock=2 | a.img b.img"},
      {"-- ends the options", {"--record", "--", "--stock", "-o"}, "record= | --stock -o"},
      {"- is an operand", {"-", "--record"}, "record= | -"},
      {"a name cut short where it can be only one", {"--sto", "4", "--rec"}, "stock=4 record= |"},
      {"an exact name among longer ones", {"--comment", "x"}, "comment=x |"},
      {"in order, repeated", {"--comment", "1", "--comment=2"}, "comment=1 comment=2 |"},
      {"nothing", {}, "|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(c.arguments), c.read);
  }
}

TEST(ReadCommandLine, SaysWhatIsWrong) {
  struct Case {
    std::vector<std::string> arguments;
    const char* message;
  };
  const Case cases[] = {
      {{"--zap", "a.img"}, "unknown option --zap"},
      {{"--zap=1"}, "unknown option --zap"},
      {{"-x"}, "unknown option -x"},
      {{"a.img", "--stock"}, "--stock needs a value"},
      {{"-o"}, "-o needs a value"},
      {{"--record=yes"}, "--record takes no value"},
      {{"--co"}, "--co is short for more than one option: --comment, --comments, --copies"},
      {{"--comm"}, "--comm is short for more than one option: --comment, --comments"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      Read(c.arguments);
      // Reached only when nothing was thrown; without it a wrongly accepted line would pass
      // unnoticed.
      ADD_FAILURE() << "read without an error";
    } catch (const UsageError& error) {
      EXPECT_EQ(error.message, c.message);
    }
  }
}

TEST(ReadCommandLine, ACommandWordEndsTheOptionsBeforeIt) {
  // With operandEnds true, "print" stops option reading, so --stock and its 2 stay operands, and
  // the unknown --zap below raises no error.
  EXPECT_EQ(Read({"--record", "print", "--stock", "2", "1"}, true), "record= | print --stock 2 1");
  EXPECT_EQ(Read({"print", "--zap"}, true), "| print --zap");
  // And a second reading starts afresh, whatever the first left behind.
  EXPECT_EQ(Read({"--stock", "2", "x"}), "stock=2 | x");
}

TEST(OptionsHelp, OneAlignedLineEachFromTheTable) {
  EXPECT_EQ(OptionsHelp(std::span(kTable).first(5)),
            "      --stock=N        the label size\n"
            "      --comment=TEXT   a disk comment line\n"
            "      --comments=FILE  the comments file\n"
            "      --copies=N       copies\n"
            "  -o, --output=FILE    the drawing\n");
  // The text column follows the longest entry in the span given: "--comments=FILE" sets it above,
  // "--record" here, each followed by two spaces.
  EXPECT_EQ(OptionsHelp(std::span(kTable).last(2)),
            "      --record  record the reads\n"
            "  -f, --full    every level\n");
}

TEST(NumberValue, OneToMostAndNothingElse) {
  EXPECT_EQ(NumberValue("--stock", "6", 6), 6);
  EXPECT_EQ(NumberValue("--copies", "01", 99), 1);
  // Covers both sides of the range, 0 and 7, and forms a lenient parser might accept, such as "+2"
  // and "3 " with its trailing space. A leading zero is fine, as "01" shows.
  for (const char* text : {"0", "7", "", "x", "-1", "+2", "3 ", "99999"}) {
    SCOPED_TRACE(text);
    try {
      NumberValue("--stock", text, 6);
      ADD_FAILURE() << "taken";
    } catch (const UsageError& error) {
      EXPECT_EQ(error.message, std::string("--stock takes 1 to 6, not ") + text);
    }
  }
}

}  // namespace
}  // namespace quillmark
