#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark {

// How the command processor is started: its arguments, and for an interactive one the text
// it reads before the user's first command and the ENV it is given to find that text.
struct CommandProcessorStart {
  std::vector<std::string> arguments;
  std::string startUp;             // empty: nothing to read first
  std::optional<std::string> env;  // ENV for the command processor; nothing: ENV as it is
  friend bool operator==(const CommandProcessorStart&, const CommandProcessorStart&) = default;
};

// The start of `shell` ($SHELL, or /bin/sh when that is empty): with -c and the line, its CP437
// bytes made UTF-8 for the host; or, for an empty line, interactive. An interactive bash or
// POSIX shell (sh, dash, ash, ksh, mksh) reads a start-up text from descriptor `startUpFd`
// (bash through --rcfile, the others through ENV) that reads the user's own start-up file
// as the shell would have (~/.bashrc; the file the user's ENV, `userEnv`, names), gives the
// user's ENV back, and makes EXIT and Exit, the words the screens ask for, end the shell as
// exit does. Other shells start as they are.
CommandProcessorStart CommandProcessorFor(std::string_view shell, const std::string& commandLine,
                                          int startUpFd, const std::optional<std::string>& userEnv);

// Runs the command processor as CommandProcessorFor starts it, on the terminal, and waits for
// it; the keys that interrupt or quit it do not end this program. Throws Failure 53 when the
// command processor does not exist, 75 when it cannot be started.
void RunCommandProcessor(std::string_view shell, const std::string& commandLine,
                         const std::optional<std::string>& userEnv);

}  // namespace quillmark
