#include "platform/disk/drives.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <future>
#include <thread>

#include "platform/disk/host_tree.h"
#include "platform/machine/failure.h"
#include "platform/machine/host_fd.h"
#include "support/golden.h"

namespace quillmark {
namespace {

using testing::RunIn;

TEST(Drives, DefaultsAndEnvironment) {
  const Drives drives({"PATH=/bin", "QM4_A=/tmp/a", "QM4_D=/srv/d", "QM4_=x", "QM4_e=/no"});
  EXPECT_EQ(drives.Target('A'), "/tmp/a");
  EXPECT_EQ(drives.Target('b'), "/dev/fd1");
  EXPECT_EQ(drives.Target('C'), "/");
  EXPECT_EQ(drives.Target('D'), "/srv/d");
  EXPECT_EQ(drives.Target('E'), "") << "only upper-case drive variables count";
  EXPECT_EQ(drives.CurrentDrive(), 'C');
}

// A disk on a tool's command line is a path unless it is a drive letter and a colon alone:
// "build/floppy.img" must never be drive B.
TEST(Drives, DriveNamedTakesOnlyALetterAndAColon) {
  struct Case {
    const char* argument;
    std::optional<char> drive;
  };
  const Case cases[] = {
      {"A:", 'A'},           {"b:", 'B'},
      {"Z:", 'Z'},           {"b", std::nullopt},
      {"B", std::nullopt},   {"build/floppy.img", std::nullopt},
      {"A:x", std::nullopt}, {"A:\\", std::nullopt},
      {"1:", std::nullopt},  {":", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    EXPECT_EQ(DriveNamed(c.argument), c.drive);
  }
}

TEST(Drives, MapDrivePutsADiskInADrive) {
  Drives drives({"QM4_A=/tmp/a"});
  drives.MapDrive('a', "/srv/box/disk1.img");
  drives.MapDrive('!', "/nowhere");
  EXPECT_EQ(drives.Target('A'), "/srv/box/disk1.img");
  EXPECT_EQ(drives.Target('B'), "/dev/fd1");
}

TEST(Drives, LocateSplitsDrivesAndComponents) {
  const std::string root = testing::TestDirectory();
  RunIn(root, "mkdir -p work/here");
  const Drives drives({"QM4_D=" + root}, root + "/work/here");
  struct Case {
    const char* path;
    char drive;
    VolumePath components;
  };
  const Case cases[] = {
      {"D:\\SUB\\FILE.TXT", 'D', {"SUB", "FILE.TXT"}},
      {"d:/sub/file.txt", 'D', {"sub", "file.txt"}},
      {"D:FILE", 'D', {"work", "here", "FILE"}},
      {"D:..\\X", 'D', {"work", "X"}},
      {"D:\\..\\..\\X", 'D', {"X"}},
      {"D:\\A\\.\\B\\", 'D', {"A", "B"}},
      {"A:X", 'A', {"X"}},  // A is not a directory holding the working directory
      {"\\ETC\\PASSWD", 'C', {"ETC", "PASSWD"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const DosLocation location = drives.Locate(c.path);
    EXPECT_EQ(location.drive, c.drive);
    EXPECT_EQ(location.path, c.components);
  }
  EXPECT_THROW(drives.Locate("1:\\X"), Failure);
}

TEST(Drives, RelativePathsOnTheCurrentDriveStartAtTheWorkingDirectory) {
  const std::string root = testing::TestDirectory();
  const Drives drives({}, root);
  VolumePath expected;
  for (std::size_t from = 1, to; from < root.size(); from = to + 1) {
    to = root.find('/', from);
    if (to == std::string::npos) to = root.size();
    expected.push_back(root.substr(from, to - from));
  }
  expected.push_back("X.CFG");
  EXPECT_EQ(drives.Locate("X.CFG").path, expected);
}

// A FIFO that nobody writes to. Should an open of it wait for a writer, one comes after two
// seconds and goes again at once, so that such a test fails instead of hanging.
class LonelyFifo {
 public:
  explicit LonelyFifo(const std::string& path) {
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    rescue_ = std::thread([path, done = done_.get_future()] {
      if (done.wait_for(std::chrono::seconds(2)) == std::future_status::ready) return;
      HostFd writer(::open(path.c_str(), O_RDWR | O_CLOEXEC));  // never waits itself
    });
  }
  ~LonelyFifo() {
    done_.set_value();
    rescue_.join();
  }

 private:
  std::promise<void> done_;
  std::thread rescue_;
};

TEST(Drives, OpenRefusesWhatIsNotThere) {
  const std::string root = testing::TestDirectory();
  RunIn(root, "mkdir disk && echo text > notfat.img");
  LonelyFifo fifo(root + "/fifo");
  const Drives drives({"QM4_D=" + root + "/disk", "QM4_E=" + root + "/missing",
                       "QM4_F=" + root + "/notfat.img", "QM4_H=" + root + "/fifo",
                       "QM4_I=/dev/null"});
  EXPECT_NE(drives.Open('D').host, nullptr);
  struct Case {
    const char* name;
    char drive;
    int number;
  };
  const Case cases[] = {
      {"missing", 'E', 71},
      {"unmapped", 'G', 71},
      {"no FAT disk", 'F', 72},
      {"a FIFO with no writer", 'H', 71},
      {"a character device", 'I', 71},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(testing::FailureNumber([&] { drives.Open(c.drive); }), c.number);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  }
}

// A drive that names nothing there is gets a line saying what it is and how to map it; one
// whose target is there gets none, whatever the target holds.
TEST(Drives, MissingDriveAdviceSaysWhatToSet) {
  const std::string root = testing::TestDirectory();
  RunIn(root, "mkdir disk && echo text > notfat.img");
  const Drives drives({"QM4_A=" + root + "/none/fd0", "QM4_D=" + root + "/disk",
                       "QM4_F=" + root + "/notfat.img", "QM4_I=/dev/null"});
  const std::string howTo = "a disk image file, a block device or a directory";
  EXPECT_EQ(MissingDriveAdvice(drives, 'A'), "drive A is " + root +
                                                 "/none/fd0, which does not exist; set QM4_A "
                                                 "to " +
                                                 howTo);
  EXPECT_EQ(MissingDriveAdvice(drives, 'g'), "drive G is not mapped; set QM4_G to " + howTo);
  for (const char drive : {'C', 'D', 'F', 'I'}) {
    SCOPED_TRACE(drive);
    EXPECT_EQ(MissingDriveAdvice(drives, drive), std::nullopt);
  }
}

TEST(Drives, AHoldSharesEachFatDiskUntilItEnds) {
  const std::string root = testing::TestDirectory();
  RunIn(root, "mkdir disk && mkfs.fat -C floppy.img 1440 >/dev/null");
  const Drives drives({"QM4_A=" + root + "/floppy.img", "QM4_D=" + root + "/disk"});
  EXPECT_NE(drives.Open('A').volume, drives.Open('A').volume) << "afresh without a hold";
  std::shared_ptr<Volume> held;
  {
    const DriveHold hold(drives);
    held = drives.Open('a').volume;
    EXPECT_EQ(drives.Open('A').volume, held);
    {
      const DriveHold inner(drives);
      EXPECT_EQ(drives.Open('A').volume, held);
    }
    EXPECT_EQ(drives.Open('A').volume, held) << "an inner hold leaves the outer one";
    EXPECT_NE(drives.Open('D').volume, drives.Open('D').volume) << "host directories afresh";
    hold.Forget();
    EXPECT_NE(drives.Open('A').volume, held);
    held = drives.Open('A').volume;
    EXPECT_EQ(drives.Open('A').volume, held);
  }
  EXPECT_NE(drives.Open('A').volume, held);
}

}  // namespace
}  // namespace quillmark
