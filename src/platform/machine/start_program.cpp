/*
 * Turns the wanted streams, signal state and process group into posix_spawn's actions and
 * attributes, starts the child and reports its pid or the error.
 */
#include "platform/machine/start_program.h"

#include <fcntl.h>
#include <spawn.h>

#include <csignal>

extern char** environ;

namespace quillmark {
namespace {

void GiveStream(posix_spawn_file_actions_t& actions, int fd, int stream, int nullMode) {
  if (fd == kNullStream) {
    posix_spawn_file_actions_addopen(&actions, stream, "/dev/null", nullMode, 0);
  } else {
    posix_spawn_file_actions_adddup2(&actions, fd, stream);
  }
}

}  // namespace

StartedProgram StartProgram(const std::vector<std::string>& arguments, ProgramStreams streams,
                            bool ownGroup) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  GiveStream(actions, streams.input, 0, O_RDONLY);
  GiveStream(actions, streams.output, 1, O_WRONLY);
  GiveStream(actions, streams.errors, 2, O_WRONLY);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t signals;
  sigfillset(&signals);
  // Ignored signals would stay ignored across the exec, and blocked ones blocked, so both are
  // reset in the child.
  posix_spawnattr_setsigdefault(&attributes, &signals);
  sigemptyset(&signals);
  posix_spawnattr_setsigmask(&attributes, &signals);
  short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
  if (ownGroup) {
    // Group 0 means a new group whose id is the child's own pid.
    posix_spawnattr_setpgroup(&attributes, 0);
    flags |= POSIX_SPAWN_SETPGROUP;
  }
  posix_spawnattr_setflags(&attributes, flags);
  std::vector<char*> argv;
  // The pointers borrow from the strings in arguments, which outlive the spawn call.
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  StartedProgram started;
  started.error = ::posix_spawn(&started.pid, argv[0], &actions, &attributes, argv.data(), environ);
  // posix_spawn returns its error and leaves the pid unspecified on failure, so it is zeroed here.
  if (started.error != 0) started.pid = 0;
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return started;
}

}  // namespace quillmark
