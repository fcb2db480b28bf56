#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/golden.h"

namespace quillmark::testing {

// A fresh scratch directory of the running test's own, so that tests may run side by side.
inline std::string TestDirectory() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  return ScratchDirectory(std::string(test->test_suite_name()) + "." + test->name());
}

// Runs a shell script inside `directory`, for disks made with the real tools (mkdir, touch -d,
// chmod, setfattr); a failing command fails the test.
inline void RunIn(const std::string& directory, const std::string& script) {
  const std::string command = "cd '" + directory + "' && set -e && " + script;
  ASSERT_EQ(std::system(command.c_str()), 0) << script;
}

}  // namespace quillmark::testing
