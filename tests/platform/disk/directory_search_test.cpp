#include "platform/disk/directory_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/disk/dos_record.h"
#include "platform/disk/drives.h"
#include "platform/disk/host_tree.h"

namespace quillmark {
namespace {

using testing::RunIn;

// The names a search finds, in order, and whether it could read the directory.
struct Found {
  std::vector<std::string> names;
  bool complete = true;
  friend bool operator==(const Found&, const Found&) = default;
};

Found Take(DirectorySearch search) {
  Found found;
  while (const std::optional<VolumeEntry> entry = search.Next()) found.names.push_back(entry->name);
  found.complete = search.Complete();
  return found;
}

// Drive A a labelled floppy image made with the real tools, drive D a host directory.
class SearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RunIn(root_,
          "export MTOOLS_SKIP_CHECK=1 && mkfs.fat -C disk.img 1440 -n FLOPPY >/dev/null && "
          "printf 1 > f && mcopy -i disk.img f ::ONE.CFG && mcopy -i disk.img f ::HID.SYS && "
          "mattrib -i disk.img +h ::HID.SYS && mmd -i disk.img ::SUB && "
          "mcopy -i disk.img f ::SUB/TWO.CFG && mcopy -i disk.img f ::THREE.TXT && "
          "mkdir host && touch host/one.cfg host/two.cfg host/three.txt");
  }

  std::string root_ = testing::TestDirectory();
  Drives drives_{{"QM4_A=" + root_ + "/disk.img", "QM4_D=" + root_ + "/host"}};
};

TEST_F(SearchTest, Search_FindsWhatThePatternAndTheAttributesAdmit) {
  struct Case {
    const char* name;
    char drive;
    VolumePath directory;
    const char* pattern;
    std::uint8_t attributes;
    Found found;
  };
  const Case cases[] = {
      {"every entry, in directory order",
       'A',
       {},
       "*.*",
       kDosAttributeBits,
       {{"FLOPPY", "ONE.CFG", "HID.SYS", "SUB", "THREE.TXT"}}},
      {"plain files only without attribute bits", 'A', {}, "*.*", 0, {{"ONE.CFG", "THREE.TXT"}}},
      {"the label alone", 'A', {}, "*.*", kDosVolumeLabel, {{"FLOPPY"}}},
      {"directories and plain files",
       'A',
       {},
       "*.*",
       kDosDirectory,
       {{"ONE.CFG", "SUB", "THREE.TXT"}}},
      {"a pattern in lower case", 'A', {}, "*.cfg", kDosAttributeBits, {{"ONE.CFG"}}},
      {"a sub-directory named in lower case, its dot entries first",
       'A',
       {"sub"},
       "*.*",
       kDosAttributeBits,
       {{".", "..", "TWO.CFG"}}},
      {"a host directory", 'D', {}, "*.CFG", kDosAttributeBits, {{"ONE.CFG", "TWO.CFG"}}},
      {"no match is the normal end", 'D', {}, "*.DOC", kDosAttributeBits, {{}}},
      {"a directory that is not there", 'D', {"NONE"}, "*.*", kDosAttributeBits, {{}, false}},
      {"a drive that is not there", 'Q', {}, "*.*", kDosAttributeBits, {{}, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Take(drives_.Search(c.drive, c.directory, c.pattern, c.attributes)), c.found);
  }
}

// Each search opens its drive when it starts, the hook first, and a search left before its end
// is no harm to the next.
TEST_F(SearchTest, Search_OpensTheDriveOnceASearch) {
  int opened = 0;
  drives_.SetBeforeBlocking([&] { ++opened; });
  DirectorySearch first = drives_.Search('A', {}, "*.*", kDosAttributeBits);
  ASSERT_TRUE(first.Next());
  EXPECT_EQ(Take(drives_.Search('A', {"SUB"}, "*.CFG", kDosAttributeBits)).names,
            std::vector<std::string>{"TWO.CFG"});
  EXPECT_EQ(first.Next()->name, "ONE.CFG");
  EXPECT_EQ(opened, 2);
}

// A damaged directory gives the entries before the damage, and the search is then not
// complete.
TEST(SearchOnADamagedDisk, Search_GivesTheEntriesBeforeTheDamage) {
  const std::string dir = testing::TestDirectory();
  RunIn(dir, "export MTOOLS_SKIP_CHECK=1 && printf 1 > f && " + testing::DocsLoopingBack());
  const Drives drives({"QM4_A=" + dir + "/disk.img"});
  const Found docs = Take(drives.Search('A', {"DOCS"}, "*.*", kDosAttributeBits));
  EXPECT_EQ(docs.names.size(), 16u);  // ".", ".." and 14 files in the first cluster
  EXPECT_FALSE(docs.complete);
}

}  // namespace
}  // namespace quillmark
