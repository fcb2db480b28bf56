#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace quillmark {

// The descriptors a started program gets as its standard input, output and errors;
// kNullStream gives it /dev/null there instead.
struct ProgramStreams {
  int input;
  int output;
  int errors;
};
inline constexpr int kNullStream = -1;

// What StartProgram gave: the child's process id, or no child (pid 0) and the errno of the
// start that failed.
struct StartedProgram {
  pid_t pid = 0;
  int error = 0;
};

// Starts `arguments` (the program's path first; no PATH search) on `streams`, with every signal
// at its default action and none blocked, as a program expects to start whatever this process
// ignores or blocks; in a process group of its own with `ownGroup`, so that the terminal's
// Ctrl+C reaches this process alone. Starts it through posix_spawn, never a fork of this
// process, so a process with threads may call it.
StartedProgram StartProgram(const std::vector<std::string>& arguments, ProgramStreams streams,
                            bool ownGroup);

}  // namespace quillmark
