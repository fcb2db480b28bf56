#include "platform/disk/short_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillmark {
namespace {

TEST(ShortNames, FollowTheEmulatorRule) {
  struct Case {
    const char* name;
    std::vector<std::string> hostNames;  // sorted, as a directory hands them over
    std::vector<std::string> shortNames;
  };
  const Case cases[] = {
      {"valid 8.3 names are upper-cased and kept", {"README.txt", "a"}, {"README.TXT", "A"}},
      {"a long name loses its blanks and gets ~1", {"Long File Name.txt"}, {"LONGFI~1.TXT"}},
      {"names that collide are numbered in sorted order",
       {"Long File Name.txt", "Long File Names.txt"},
       {"LONGFI~1.TXT", "LONGFI~2.TXT"}},
      {"a name that is 8.3 of its own keeps it before any ~N is given",
       {"AAAAAA~1.TXT", "aaaaaaaaa.txt"},
       {"AAAAAA~1.TXT", "AAAAAA~2.TXT"}},
      {"two host names of one DOS name: the first keeps it",
       {"README.TXT", "readme.txt"},
       {"README.TXT", "README~1.TXT"}},
      {"a dot name loses its leading dot", {".bashrc"}, {"BASHRC~1"}},
      {"blanks are dropped, and the rest may be 8.3", {"My Disk.cfg"}, {"MYDISK.CFG"}},
      {"CP437 letters in DOS upper case", {"café.txt", "ärger"}, {"CAF\x90.TXT", "\x8ERGER"}},
      {"forbidden characters and characters CP437 lacks become _",
       {"a+b.txt", "x€y"},
       {"A_B.TXT", "X_Y"}},
      {"only the last extension counts, cut to 3", {"backup.tar.gzip"}, {"BACKUP~1.GZI"}},
      {"a short base is not padded", {"ab.c.d"}, {"ABC~1.D"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShortNames(c.hostNames), c.shortNames);
  }
}

TEST(ShortNames, TenthCollisionLeavesFiveCharacters) {
  std::vector<std::string> hosts;
  for (int i = 0; i < 10; ++i) hosts.push_back("document" + std::to_string(i) + "x.txt");
  const std::vector<std::string> names = ShortNames(hosts);
  EXPECT_EQ(names[0], "DOCUME~1.TXT");
  EXPECT_EQ(names[8], "DOCUME~9.TXT");
  EXPECT_EQ(names[9], "DOCUM~10.TXT");
}

TEST(IsShortName, TellsValidNames) {
  struct Case {
    const char* name;
    bool valid;
  };
  for (const Case& c : {Case{"README.TXT", true}, Case{"A", true}, Case{"ABCDEFGH.IJK", true},
                        Case{"ABCDEFGHI", false}, Case{"A.BCDE", false}, Case{"A.B.C", false},
                        Case{".A", false}, Case{"A.", false}, Case{"readme.txt", false},
                        Case{"A B", false}, Case{"A+B", false}, Case{"\x8E", true}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsShortName(c.name), c.valid);
  }
}

}  // namespace
}  // namespace quillmark
