#include "app/drive_advice.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/app_fixture.h"
#include "app/start_up.h"

namespace quillmark {
namespace {

using DriveAdviceTest = testing::AppFixture;

// Drive B names a folder that is not there: Read Drive shows the disk prompt as for an empty
// drive, and the run ends with the line that says what to set. A drive that is there but
// holds no disk (here a FIFO), or one never asked about, gets no line.
TEST_F(DriveAdviceTest, DriveAdvice_NamesTheDrivesThePromptAskedAboutThatNameNothing) {
  struct Case {
    const char* name;
    std::string keys;
    std::vector<std::string> advice;
    bool driveThere = false;
  };
  const std::string howTo = "; set QM4_B to a disk image file, a block device or a directory";
  const Case cases[] = {
      {"B names nothing",
       "D2R1aQ1",
       {"drive B is " + root + "/none, which does not exist" + howTo}},
      {"asked twice, said once",
       "D2R1cAR1aQ1",
       {"drive B is " + root + "/none, which does not exist" + howTo}},
      {"B never read", "D2Q1", {}},
      {"A read", "R1Q1", {}},
      {"B there, with no disk", "D2R1aQ1", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(root + "/none");
    if (c.driveThere) {
      ASSERT_EQ(::mkfifo((root + "/none").c_str(), 0600), 0);
    }
    ScriptedMachine own;
    own.SetEnvironment(environment);
    own.Keys(c.keys);
    App run(own, library);
    EXPECT_EQ(RunQuillmark(run), 0);
    EXPECT_EQ(DriveAdvice(run), c.advice);
  }
}

}  // namespace
}  // namespace quillmark
