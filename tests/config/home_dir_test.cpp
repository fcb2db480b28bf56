/*
 * Checks with tables of literal inputs how the home directory is taken from the environment
 * strings and how the command tail is tidied. HomeDir gives the value of the first QM4= entry
 * without its outer blanks, upper-cased and closed by a backslash, or an empty string when there
 * is no such entry. ReadCommandTail upper-cases in the same way but strips blanks at the front
 * only.
 */
#include "config/home_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/cp437.h"

namespace quillmark {
namespace {

struct HomeDirCase {
  const char* name;
  std::vector<std::string> environment;
  std::string expected;
};

TEST(HomeDirTest, HomeDir_FollowsEveryStartUpRule) {
  const std::string longValue = std::string(119, 'a') + "bc";  // 121 characters
  std::string deepFolder;  // 300 characters, as a Linux path can be
  // Each round adds ten characters, such as "folder-0x/". The text ends in a forward slash, which
  // does not count as the closing backslash, so the expected value still gains one.
  for (int i = 0; i < 30; ++i) deepFolder += "folder-" + std::to_string(i % 10) + "x/";
  // An entry with an empty value gives "\\", while a missing entry gives "", so the two stay
  // distinguishable. Bytes such as 0x82 and 0xE9 must pass through unchanged, which a locale-aware
  // upper-casing could break.
  const HomeDirCase cases[] = {
      {"no entry", {"PATH=C:\\DOS", "COMSPEC=C:\\COMMAND.COM"}, ""},
      {"empty environment", {}, ""},
      {"upper case entry", {"QM4=C:\\LABELS"}, "C:\\LABELS\\"},
      {"lower case entry is found and upper-cased", {"qm4=c:\\labels"}, "C:\\LABELS\\"},
      {"mixed case name", {"Qm4=d:\\x"}, "D:\\X\\"},
      {"nothing after the equals sign is the root", {"QM4="}, "\\"},
      {"only blanks after the equals sign", {"QM4=   "}, "\\"},
      {"blanks around a value with its backslash", {"QM4=  D:\\QM\\  "}, "D:\\QM\\"},
      {"first match wins", {"QM4=A:\\ONE", "QM4=B:\\TWO"}, "A:\\ONE\\"},
      {"longer name does not match", {"QM4X=C:\\NO", "QM4=C:\\YES"}, "C:\\YES\\"},
      {"QM44 does not match", {"QM44=C:\\NO"}, ""},
      {"name without equals sign", {"QM4"}, ""},
      {"short strings", {"", "Q", "QM"}, ""},
      {"blank before the name does not match", {" QM4=C:\\"}, ""},
      {"a blank inside the value stays", {"QM4=C:\\MY DIR"}, "C:\\MY DIR\\"},
      {"only a-z change case", {"QM4=c:\\\x82t\xE9"}, "C:\\\x82T\xE9\\"},
      {"a long value is kept whole", {"QM4=" + longValue}, std::string(119, 'A') + "BC\\"},
      {"a deep folder is kept whole",
       {"QM4= /" + deepFolder + " "},
       "/" + UpperCase(deepFolder) + "\\"},
      {"a long value ending in a backslash gets no second one",
       {"QM4=" + std::string(119, 'x') + "\\y\\"},
       std::string(119, 'X') + "\\Y\\"},
  };
  for (const HomeDirCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HomeDir(c.environment), c.expected);
  }
}

TEST(HomeDirTest, ReadCommandTail_DropsLeadingBlanksAndUpperCasesLetters) {
  // Blanks at the end stay: "MYPRN " keeps its last one, and NormaliseConfigName then makes "MYPRN
  // .CFG" of such a name.
  const struct {
    const char* tail;
    const char* expected;
  } cases[] = {
      {"", ""},
      {"   ", ""},
      {"config", "CONFIG"},
      {"  myprn", "MYPRN"},
      {"MYPRN ", "MYPRN "},
      {"  laser.txt  ", "LASER.TXT  "},
      {"..\\x", "..\\X"},
      {"a b", "A B"},
      {"\x82t\xE9", "\x82T\xE9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tail);
    EXPECT_EQ(ReadCommandTail(c.tail), c.expected);
  }
}

}  // namespace
}  // namespace quillmark
