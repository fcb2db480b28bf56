#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/machine/failure.h"
#include "platform/terminal/command_processor.h"
#include "support/golden.h"

namespace quillmark {
namespace {

TEST(CommandProcessorFor, LineOrInteractive) {
  using Arguments = std::vector<std::string>;
  EXPECT_EQ(CommandProcessorFor("/bin/bash", "dir a:", 9, {}).arguments,
            (Arguments{"/bin/bash", "-c", "dir a:"}));
  EXPECT_EQ(CommandProcessorFor("", "ls", 9, {}).arguments, (Arguments{"/bin/sh", "-c", "ls"}));
  EXPECT_EQ(CommandProcessorFor("/bin/sh", "echo caf\x82", 9, {}).arguments,
            (Arguments{"/bin/sh", "-c", "echo café"}));
  // A command line is run as it is: no start-up text, ENV untouched.
  EXPECT_EQ(CommandProcessorFor("/bin/sh", "ls", 9, "/x").startUp, "");
  EXPECT_EQ(CommandProcessorFor("/bin/sh", "ls", 9, "/x").env, std::nullopt);
  // An interactive shell this program does not know starts as it is.
  EXPECT_EQ(CommandProcessorFor("/bin/zsh", "", 9, {}),
            (CommandProcessorStart{{"/bin/zsh"}, {}, {}}));
  EXPECT_EQ(CommandProcessorFor("/usr/bin/bash", "", 9, {}).arguments,
            (Arguments{"/usr/bin/bash", "--rcfile", "/dev/fd/9", "-i"}));
  EXPECT_EQ(CommandProcessorFor("/bin/dash", "", 9, {}).arguments, (Arguments{"/bin/dash", "-i"}));
  EXPECT_EQ(CommandProcessorFor("", "", 7, {}).env, "/dev/fd/7");
}

// A file in `home` that the shell's start-up must read: it leaves a mark beside itself.
std::string WriteStartUpFile(const std::string& path) {
  const std::string text = "echo read >> \"" + path + ".read\"\n";
  std::ofstream(path) << text;
  return text;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs an interactive command processor on standard input `input`, with HOME and ENV as
// given (ENV unset when empty), and gives this process's own back afterwards.
void RunInteractive(const std::string& shell, const std::string& input, const std::string& home,
                    const std::string& env) {
  const std::string saved = std::getenv("HOME") ? std::getenv("HOME") : "";
  const std::string inputFile = home + "/input";
  std::ofstream(inputFile) << input;
  const int savedIn = ::dup(0);
  const int in = ::open(inputFile.c_str(), O_RDONLY);
  ::dup2(in, 0);
  ::close(in);
  ::setenv("HOME", home.c_str(), 1);
  if (!env.empty()) ::setenv("ENV", env.c_str(), 1);
  RunCommandProcessor(shell, "", env.empty() ? std::nullopt : std::optional<std::string>(env));
  ::unsetenv("ENV");
  ::setenv("HOME", saved.c_str(), 1);
  ::dup2(savedIn, 0);
  ::close(savedIn);
}

// EXIT and Exit end the interactive shell, as the screens say; the user's own start-up file
// is still read, and left as it was.
TEST(RunCommandProcessor, ExitInCapitalsEndsAnInteractiveShell) {
  struct Case {
    const char* name;
    const char* shell;
    const char* startUpFile;  // below the home
    bool throughEnv;
  };
  const Case cases[] = {
      {"bash", "/bin/bash", ".bashrc", false},
      {"dash", "/bin/dash", ".shinit", true},
      {"dash without ENV", "/bin/dash", "", false},
  };
  for (const Case& c : cases) {
    for (const char* word : {"EXIT", "Exit"}) {
      SCOPED_TRACE(std::string(c.name) + ", " + word);
      const std::string home =
          testing::ScratchDirectory(std::string("interactive/") + c.name + word);
      const std::string startUp = home + "/" + c.startUpFile;
      const std::string text = *c.startUpFile ? WriteStartUpFile(startUp) : "";
      RunInteractive(c.shell, std::string(word) + "\necho after > " + home + "/after\n", home,
                     c.throughEnv ? startUp : "");
      EXPECT_FALSE(std::filesystem::exists(home + "/after")) << "the shell went on after " << word;
      if (*c.startUpFile) {
        EXPECT_EQ(FileText(startUp + ".read"), "read\n");
        EXPECT_EQ(FileText(startUp), text);
      }
    }
  }
}

TEST(RunCommandProcessor, RunsTheCommandToItsEnd) {
  const std::string dir = testing::ScratchDirectory("run_and_wait");
  RunCommandProcessor("/bin/sh", "sleep 0.1; echo done > " + dir + "/out", {});
  std::ifstream out(dir + "/out");
  std::string line;
  std::getline(out, line);
  EXPECT_EQ(line, "done");
  RunCommandProcessor("/bin/sh", "exit 3", {});  // a failing command is still a command that ran
}

TEST(RunCommandProcessor, MissingCommandProcessorIsFailure53) {
  try {
    RunCommandProcessor("/nonexistent/shell", "", {});
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.error(), DosError::FileNotFound);
  }
}

}  // namespace
}  // namespace quillmark
