#include "platform/disk/dos_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "platform/disk/host_tree.h"
#include "platform/machine/failure.h"
#include "support/golden.h"

namespace quillmark {
namespace {

using testing::RunIn;

class DosFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RunIn(root_,
          "mkdir Home && printf 'old\\r\\nlines' > Home/Quilmark.cfg && ln -s /dev/full "
          "Home/full.cfg && chmod 640 Home/Quilmark.cfg");
  }
  std::string root_ = testing::TestDirectory();
  Drives drives_{{"QM4_D=" + root_}};
};

TEST_F(DosFilesTest, ReadsThroughAnUpperCasedPath) {
  DosFiles files(drives_);
  EXPECT_EQ(files.ReadWholeFile("D:\\HOME\\QUILMARK.CFG"), "old\r\nlines");
  InputFile input = files.OpenInput("d:/home/quilmark.cfg");
  EXPECT_EQ(input.ReadLine(), "old");
  EXPECT_EQ(input.ReadByte(), 'l');
  EXPECT_EQ(input.ReadLine(), "ines");
  EXPECT_TRUE(input.AtEnd());
  EXPECT_EQ(testing::FailureNumber([&] { input.ReadLine(); }), 62);
  EXPECT_EQ(testing::FailureNumber([&] { input.ReadByte(); }), 62);
}

TEST_F(DosFilesTest, OpenFailsWithDosNumbers) {
  DosFiles files(drives_);
  EXPECT_EQ(testing::FailureNumber([&] { files.OpenInput("D:\\HOME\\NONE.CFG"); }), 53);
  EXPECT_EQ(testing::FailureNumber([&] { files.OpenInput("D:\\NONE\\X.CFG"); }), 76);
  EXPECT_EQ(testing::FailureNumber([&] { files.OpenInput("D:\\HOME"); }), 75);
  EXPECT_EQ(testing::FailureNumber([&] { files.OpenInput("Q:\\ZZ.ZZ"); }), 71);
}

TEST_F(DosFilesTest, CreateKeepsTheExistingNameOrTheSpellingGiven) {
  DosFiles files(drives_);
  files.WriteWholeFile("D:\\HOME\\QUILMARK.CFG", "new");
  EXPECT_EQ(testing::HostFileBytes(root_ + "/Home/Quilmark.cfg"), "new");
  RunIn(root_, "test \"$(stat -c %a Home/Quilmark.cfg)\" = 640");
  files.WriteWholeFile("D:\\HOME\\Labels.Cfg", "more");
  EXPECT_EQ(testing::HostFileBytes(root_ + "/Home/Labels.Cfg"), "more");
  RunIn(root_, "test $(ls -A Home | wc -l) = 3");  // no temporary file left behind
}

TEST_F(DosFilesTest, AFailedWriteLeavesTheOldFile) {
  int calls = 0;
  DosFiles files(drives_, [&](int fd, const char* data, std::size_t size) -> long {
    if (++calls > 1) {
      errno = ENOSPC;
      return -1;
    }
    return ::write(fd, data, size < 2 ? size : 2);
  });
  EXPECT_EQ(testing::FailureNumber(
                [&] { files.WriteWholeFile("D:\\HOME\\QUILMARK.CFG", "replacement"); }),
            61);
  EXPECT_EQ(testing::HostFileBytes(root_ + "/Home/Quilmark.cfg"), "old\r\nlines");
  RunIn(root_, "test $(ls -A Home | wc -l) = 2");
}

TEST_F(DosFilesTest, AFileNeverClosedLeavesTheOldFile) {
  DosFiles files(drives_);
  {
    OutputFile file = files.Create("D:\\HOME\\QUILMARK.CFG");
    file.Write("half");
  }
  EXPECT_EQ(testing::HostFileBytes(root_ + "/Home/Quilmark.cfg"), "old\r\nlines");
}

// A save cut short by a kill -9 leaves its temporary file beside the configuration: the next
// save there removes it, but never the temporary of a save still under way.
TEST_F(DosFilesTest, TheNextSaveRemovesATemporaryFileLeftByAKilledOne) {
  DosFiles files(drives_);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    OutputFile file = files.Create("D:\\HOME\\QUILMARK.CFG");
    file.Write("half");
    ::kill(::getpid(), SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  RunIn(root_, "test $(ls -A Home | wc -l) = 3");  // the killed save's temporary is there
  OutputFile underWay = files.Create("D:\\HOME\\LABELS.CFG");
  underWay.Write("under way");
  files.WriteWholeFile("D:\\HOME\\QUILMARK.CFG", "new");
  EXPECT_EQ(testing::HostFileBytes(root_ + "/Home/Quilmark.cfg"), "new");
  RunIn(root_, "test $(ls -A Home | wc -l) = 3");  // the killed one gone, the one under way kept
  underWay.Close();
  EXPECT_EQ(testing::HostFileBytes(root_ + "/Home/LABELS.CFG"), "under way");
  RunIn(root_, "test $(ls -A Home | wc -l) = 3");
}

TEST_F(DosFilesTest, AFullDeviceFailsWithDiskFull) {
  DosFiles files(drives_);
  EXPECT_EQ(testing::FailureNumber([&] { files.WriteWholeFile("D:\\HOME\\FULL.CFG", "x"); }), 61);
}

TEST_F(DosFilesTest, CreateRefusesMissingDirectoriesAndFatDisks) {
  RunIn(root_, "mkfs.fat -C disk.img 1440 >/dev/null");
  const Drives drives({"QM4_D=" + root_, "QM4_A=" + root_ + "/disk.img"});
  DosFiles files(drives);
  EXPECT_EQ(testing::FailureNumber([&] { files.Create("D:\\NONE\\X.CFG"); }), 76);
  EXPECT_EQ(testing::FailureNumber([&] { files.Create("A:\\X.CFG"); }), 70);
  EXPECT_EQ(testing::FailureNumber([&] { files.Create("D:\\HOME\\"); }), 75);  // a directory
  EXPECT_EQ(testing::FailureNumber([&] { files.Create("D:\\"); }), 64);
  EXPECT_EQ(testing::FailureNumber([&] { files.OpenInput("A:\\ZZ.ZZ"); }), 53);
}

// A configuration kept on a floppy (HomeDir on drive A) is read through the disk reader.
TEST_F(DosFilesTest, ReadsFromAFatDisk) {
  RunIn(root_,
        "export MTOOLS_SKIP_CHECK=1 && mkfs.fat -C disk.img 1440 >/dev/null && "
        "mmd -i disk.img ::/HOME && mcopy -i disk.img Home/Quilmark.cfg ::/HOME/QUILMARK.CFG");
  const Drives drives({"QM4_A=" + root_ + "/disk.img"});
  DosFiles files(drives);
  EXPECT_EQ(files.ReadWholeFile("A:\\HOME\\QUILMARK.CFG"), "old\r\nlines");
  InputFile input = files.OpenInput("a:/home/quilmark.cfg");
  EXPECT_EQ(input.ReadLine(), "old");
  EXPECT_EQ(input.ReadLine(), "lines");
  EXPECT_EQ(testing::FailureNumber([&] { input.ReadLine(); }), 62);
  EXPECT_EQ(testing::FailureNumber([&] { files.OpenInput("A:\\HOME\\NONE.CFG"); }), 53);
  EXPECT_EQ(testing::FailureNumber([&] { files.OpenInput("A:\\HOME"); }), 75);
}

}  // namespace
}  // namespace quillmark
