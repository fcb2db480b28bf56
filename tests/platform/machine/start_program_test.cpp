#include "platform/machine/start_program.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

#include "platform/machine/host_fd.h"

namespace quillmark {
namespace {

// What a started program wrote on its standard output, and how it ended.
struct ProgramRun {
  std::string output;
  int status = -1;
};

ProgramRun RunProgram(const std::vector<std::string>& arguments, int input, bool ownGroup = false) {
  int pipeFds[2];
  EXPECT_EQ(::pipe(pipeFds), 0);
  HostFd readEnd(pipeFds[0]);
  HostFd writeEnd(pipeFds[1]);
  const StartedProgram started =
      StartProgram(arguments, {input, writeEnd.get(), STDERR_FILENO}, ownGroup);
  EXPECT_EQ(started.error, 0);
  writeEnd.Close();
  ProgramRun run;
  run.output = ReadAll(readEnd.get(), "pipe");
  RetryInterrupted([&] { return ::waitpid(started.pid, &run.status, 0); });
  return run;
}

// A line of /proc/<pid>/status as the started program saw it.
std::string StatusField(const std::string& status, const std::string& name) {
  const std::size_t at = status.find(name + ":");
  if (at == std::string::npos) return "";
  const std::size_t start = status.find_first_not_of(" \t", at + name.size() + 1);
  return status.substr(start, status.find('\n', start) - start);
}

TEST(StartProgram, TheProgramStartsWithNoSignalIgnoredOrBlocked) {
  // As a terminal program does: SIGPIPE ignored, the interrupt blocked.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction before {};
  ::sigaction(SIGPIPE, &ignore, &before);
  sigset_t blocked, saved;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGINT);
  ::pthread_sigmask(SIG_BLOCK, &blocked, &saved);
  const ProgramRun run = RunProgram({"/bin/cat", "/proc/self/status"}, kNullStream);
  ::pthread_sigmask(SIG_SETMASK, &saved, nullptr);
  ::sigaction(SIGPIPE, &before, nullptr);
  // The standard signals, 1 to 31, are the mask's lowest bits. (The C library keeps the
  // real-time signals above them for itself, which no program of ours touches.)
  constexpr unsigned long long kStandardSignals = 0x7fffffffULL;
  EXPECT_EQ(std::stoull(StatusField(run.output, "SigIgn"), nullptr, 16) & kStandardSignals, 0u)
      << run.output;
  EXPECT_EQ(std::stoull(StatusField(run.output, "SigBlk"), nullptr, 16) & kStandardSignals, 0u)
      << run.output;
}

TEST(StartProgram, GivesItsStreamsOrNullAndItsOwnGroupWhenAsked) {
  // Standard input from /dev/null reads nothing.
  EXPECT_EQ(RunProgram({"/bin/cat"}, kNullStream).output, "");
  const ProgramRun alone = RunProgram({"/bin/sh", "-c", "ps -o pgid= -p $$"}, kNullStream, true);
  const ProgramRun withUs = RunProgram({"/bin/sh", "-c", "ps -o pgid= -p $$"}, kNullStream, false);
  EXPECT_EQ(std::stol(withUs.output), ::getpgrp());
  EXPECT_NE(std::stol(alone.output), ::getpgrp());
}

TEST(StartProgram, AProgramThatIsNotThereIsNoChildAndItsErrno) {
  const StartedProgram started =
      StartProgram({"/nonexistent/program"}, {kNullStream, kNullStream, kNullStream}, false);
  EXPECT_EQ(started.pid, 0);
  EXPECT_EQ(started.error, ENOENT);
}

}  // namespace
}  // namespace quillmark
