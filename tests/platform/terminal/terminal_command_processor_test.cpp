#include <gtest/gtest.h>

#include <fstream>

#include "platform/machine/failure.h"
#include "platform/terminal/command_processor.h"
#include "support/golden.h"

namespace quillmark {
namespace {

TEST(CommandProcessorArguments, LineOrInteractive) {
  using Arguments = std::vector<std::string>;
  EXPECT_EQ(CommandProcessorArguments("/bin/bash", "dir a:"),
            (Arguments{"/bin/bash", "-c", "dir a:"}));
  EXPECT_EQ(CommandProcessorArguments("", "ls"), (Arguments{"/bin/sh", "-c", "ls"}));
  EXPECT_EQ(CommandProcessorArguments("/bin/zsh", ""), (Arguments{"/bin/zsh"}));
  EXPECT_EQ(CommandProcessorArguments("/bin/sh", "echo caf\x82"),
            (Arguments{"/bin/sh", "-c", "echo café"}));
}

TEST(RunAndWait, RunsTheCommandToItsEnd) {
  const std::string dir = testing::ScratchDirectory("run_and_wait");
  RunAndWait({"/bin/sh", "-c", "sleep 0.1; echo done > " + dir + "/out"});
  std::ifstream out(dir + "/out");
  std::string line;
  std::getline(out, line);
  EXPECT_EQ(line, "done");
  RunAndWait({"/bin/sh", "-c", "exit 3"});  // a failing command is still a command that ran
}

TEST(RunAndWait, MissingCommandProcessorIsFailure53) {
  try {
    RunAndWait({"/nonexistent/shell"});
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.error(), DosError::FileNotFound);
  }
}

}  // namespace
}  // namespace quillmark
