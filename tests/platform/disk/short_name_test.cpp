/*
 * Checks how a directory's host names become DOS 8.3 names, and which names count as valid 8.3.
 * ShortNames takes the whole directory at once, since a name's number depends on its neighbours,
 * and its results are matched to the host names by position. The first tables cover single names
 * and small collisions, the later ones the numbering once ~N grows to two digits and more.
 * IsShortName is tested apart, on names already in DOS form.
 */
#include "platform/disk/short_name.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace quillmark {
namespace {

TEST(ShortNames, FollowTheEmulatorRule) {
  struct Case {
    const char* name;
    std::vector<std::string> hostNames;  // sorted, as a directory hands them over
    std::vector<std::string> shortNames;
  };
  // A dropped blank or a replaced character brings no number by itself: "My Disk.cfg" is plain
  // MYDISK.CFG. A dropped dot does, so ".bashrc" is BASHRC~1 though BASHRC would fit. Expected
  // names are CP437 bytes, where É is \x90 and Ä is \x8E.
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
  // Each base, such as "document0x", has ten characters, too long for 8.3, so each of the ten
  // names needs a number. Six letters and ~9 fill the eight places; ~10 takes one more, which
  // leaves DOCUM.
  for (int i = 0; i < 10; ++i) hosts.push_back("document" + std::to_string(i) + "x.txt");
  const std::vector<std::string> names = ShortNames(hosts);
  EXPECT_EQ(names[0], "DOCUME~1.TXT");
  EXPECT_EQ(names[8], "DOCUME~9.TXT");
  EXPECT_EQ(names[9], "DOCUM~10.TXT");
}

// The names that share a ~N family: the same prefix, extension and number of digits. Each
// case is a directory whose host names are made by `hosts`, in sorted order.
TEST(ShortNames, EachFamilyTakesItsLowestFreeNumber) {
  const auto numbered = [](const std::string& stem, int count, const std::string& extension) {
    std::vector<std::string> hosts;
    // Counting from 1000 keeps the numbers at four digits, so the order they are made in is also
    // their sorted order; from 0, "10" would sort before "2".
    for (int i = 0; i < count; ++i) hosts.push_back(stem + std::to_string(1000 + i) + extension);
    return hosts;
  };
  // Joins without sorting, so `a` must hold the names that sort first. "ABCDE~10.TXT" may precede
  // "abcdef long 1000.txt" because capitals come before small letters in byte order.
  const auto joined = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct Case {
    const char* name;
    std::vector<std::string> hostNames;
    std::vector<std::pair<std::size_t, std::string>> expected;  // index, short name
  };
  // Where two stems meet, indexes 0 to 8 take ABCDEF~1 to ~9 and index 9 takes ABCDE~10. Indexes
  // 10 to 18 then take ABCDEG~1 to ~9, and index 19, cut to the same five letters, finds ~10 used
  // and gets ABCDE~11.
  const Case cases[] = {
      {"other extensions number apart",
       {"long name a.txt", "long name b.doc", "long name c.txt"},
       {{0, "LONGNA~1.TXT"}, {1, "LONGNA~1.DOC"}, {2, "LONGNA~2.TXT"}}},
      {"a name of its own in the middle is passed over",
       {"LONGNA~2.TXT", "long name a.txt", "long name b.txt", "long name c.txt"},
       {{0, "LONGNA~2.TXT"}, {1, "LONGNA~1.TXT"}, {2, "LONGNA~3.TXT"}, {3, "LONGNA~4.TXT"}}},
      {"a name without extension is no twin of one with it",
       {"long name a", "long name b.txt", "long name c"},
       {{0, "LONGNA~1"}, {1, "LONGNA~1.TXT"}, {2, "LONGNA~2"}}},
      {"two digits share five characters, whatever the sixth",
       joined(numbered("abcdef long ", 10, ".txt"), {"abcdeg long.txt"}),
       {{8, "ABCDEF~9.TXT"}, {9, "ABCDE~10.TXT"}, {10, "ABCDEG~1.TXT"}}},
      {"the two-digit family goes on where another name left it",
       joined(numbered("abcdef long ", 10, ".txt"), numbered("abcdeg long ", 10, ".txt")),
       {{9, "ABCDE~10.TXT"}, {18, "ABCDEG~9.TXT"}, {19, "ABCDE~11.TXT"}}},
      {"a two-digit name of its own is passed over",
       joined({"ABCDE~10.TXT"}, numbered("abcdef long ", 10, ".txt")),
       {{0, "ABCDE~10.TXT"}, {10, "ABCDE~11.TXT"}}},
      {"a thousand collisions leave four characters",
       numbered("document ", 1000, ".txt"),
       {{98, "DOCUM~99.TXT"}, {99, "DOCU~100.TXT"}, {998, "DOCU~999.TXT"}, {999, "DOC~1000.TXT"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> names = ShortNames(c.hostNames);
    // Guards the indexing below; a failure here ends the whole test, not just this case.
    ASSERT_EQ(names.size(), c.hostNames.size());
    for (const auto& [index, shortName] : c.expected) EXPECT_EQ(names[index], shortName) << index;
  }
}

TEST(IsShortName, TellsValidNames) {
  struct Case {
    const char* name;
    bool valid;
  };
  // Lower case is refused although ShortNames accepts it as input: only the stored, upper-case
  // form is valid. The lone \x8E shows that a CP437 letter above ASCII is allowed.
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
