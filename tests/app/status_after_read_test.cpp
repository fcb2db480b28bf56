#include <gtest/gtest.h>

#include "app/app_fixture.h"
#include "app/start_up.h"
#include "platform/disk/host_tree.h"

namespace quillmark {
namespace {

// Read Drive through the menu on a real FAT image: the status panel then tells the user what
// was found. Drive A is disk.img, made by mkfs.fat and mtools at a fixed time.
struct StatusAfterReadTest : testing::AppFixture {
  void MakeImage() {
    testing::RunIn(root,
                   "export MTOOLS_SKIP_CHECK=1 TZ=UTC LC_ALL=C\n"
                   "at() { '" QM_SOURCE_DIR
                   "/demo/fixed-clock' '1993-12-31 00:00:00' \"$@\"; }\n"
                   "at mkfs.fat -C -n LABELNAME12 --invariant disk.img 1440 >/dev/null\n"
                   "head -c 1187 /dev/zero > readme && head -c 20000 /dev/zero > big\n"
                   "head -c 0 /dev/zero > empty && head -c 513 /dev/zero > sub\n"
                   "touch -d '1993-03-01 10:15:00' readme big empty sub\n"
                   "at mmd -i disk.img ::/WORK\n"
                   "mcopy -m -i disk.img readme ::/README.TXT\n"
                   "mcopy -m -i disk.img big ::/BIG.DAT\n"
                   "mcopy -m -i disk.img empty ::/EMPTY\n"
                   "mcopy -m -i disk.img sub ::/WORK/LETTER.DOC\n");
    environment[2] = "QM4_A=" + root + "/disk.img";
  }

  // The status panel, rows 12 to 23.
  std::string Panel() const {
    std::string rows;
    for (int row = 12; row <= 23; ++row) rows += machine.RowText(row) + "\n";
    return rows;
  }
};

TEST_F(StatusAfterReadTest, PanelShowsTheDiskJustRead) {
  MakeImage();
  machine.Keys("R1");
  EXPECT_THROW(RunQuillmark(app()), ScriptExhausted);
  // Files: the label, WORK and its file, three root files. Free: 2847 clusters of 512 bytes
  // less 40 for BIG.DAT, 3 for README.TXT, 1 for WORK and 2 for LETTER.DOC.
  testing::ExpectGolden("app/status_after_read.txt", Panel());
  EXPECT_EQ(app().catalogue.count, 6);
  EXPECT_EQ(app().catalogue.disk.volume, "LABELNAME12");
}

}  // namespace
}  // namespace quillmark
