/*
 * Runs a terminal session against a real pseudo-terminal: the session works on the slave side
 * while the tests read the escape sequences from the master side and the line modes from the
 * slave. Entering and leaving are checked as a pair, so what the one switches on the other must
 * switch off. The last tests cover the way out by signal: the emergency string, and the watch that
 * turns signals into values to be taken. A Pty is declared before its session, so its descriptors
 * are still open when the session is destroyed.
 */
#include "platform/terminal/terminal_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "platform/machine/host_fd.h"
#include "platform/terminal/signal_watch.h"
#include "platform/terminal/terminal_modes.h"
#include "platform/terminal/terminal_pty.h"

namespace quillmark {
namespace {

TEST(TerminalSession, EnterTakesRawModePastesAndTheMouse) {
  Pty pty;
  TerminalSession session(pty.slave.get(), true, "");
  session.Enter();
  const termios raw = pty.Modes();
  // With these cleared, Ctrl-C, Ctrl-S and a carriage return reach the program as plain bytes,
  // unechoed and without waiting for a line end.
  for (tcflag_t flag : {ISIG, ICANON, ECHO}) EXPECT_EQ(raw.c_lflag & flag, 0u) << flag;
  for (tcflag_t flag : {IXON, ICRNL}) EXPECT_EQ(raw.c_iflag & flag, 0u) << flag;
  EXPECT_EQ(pty.Output(), "\x1b[?2004h\x1b[?1000h\x1b[?1002h\x1b[?1006h");
}

TEST(TerminalSession, LeaveUndoesEachChangeInReverse) {
  Pty pty;
  const termios original = pty.Modes();
  TerminalSession session(pty.slave.get(), true, "<bell>");
  session.Enter();
  // Throws away what Enter sent, so that the comparison below sees only the bytes of Leave.
  pty.Output();
  session.Leave("<position>");
  // The modes go off last-on first, 1006 down to 2004; the caller's position text comes after all
  // of them.
  EXPECT_EQ(pty.Output(), std::string("<bell>\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[?2004l") +
                              kFramesUndo + "<position>");
  const termios restored = pty.Modes();
  EXPECT_EQ(restored.c_lflag, original.c_lflag);
  EXPECT_EQ(restored.c_iflag, original.c_iflag);
  EXPECT_FALSE(session.entered());
  session.Leave("again");  // leaving twice changes nothing
  EXPECT_EQ(pty.Output(), "");
}

TEST(TerminalSession, NoMouseNoMouseModes) {
  Pty pty;
  TerminalSession session(pty.slave.get(), false, "");
  session.Enter();
  EXPECT_EQ(pty.Output(), "\x1b[?2004h");
  session.Leave("");
  EXPECT_EQ(pty.Output(), std::string("\x1b[?2004l") + kFramesUndo);
}

TEST(TerminalSession, LeaveDrainsKeysTypedForTheProgram) {
  Pty pty;
  TerminalSession session(pty.slave.get(), false, "");
  session.Enter();
  // Bytes written to the master are input on the slave, as if typed.
  ASSERT_EQ(::write(pty.master.get(), "abc", 3), 3);
  ::tcdrain(pty.master.get());
  usleep(20000);  // let the line discipline take the bytes in
  session.Leave("");
  ::fcntl(pty.slave.get(), F_SETFL, O_NONBLOCK);
  // The slave no longer blocks, so a read from an emptied queue returns -1 at once instead of
  // hanging the test.
  char byte;
  EXPECT_LT(::read(pty.slave.get(), &byte, 1), 1);
}

TEST(TerminalSession, EndsWhenTheTerminalIsNone) {
  // The device opens, but it has no terminal modes to read or set.
  HostFd notATerminal(::open("/dev/null", O_RDWR));
  TerminalSession session(notATerminal.get(), false, "");
  EXPECT_ANY_THROW(session.Enter());
  EXPECT_FALSE(session.entered());
}

TEST(TerminalSession, FatalSignalRestoresTheTerminalAndDies) {
  Pty pty;
  const termios original = pty.Modes();
  // The child shares the pseudo-terminal, so after its death the parent can still read its output
  // and the modes it left.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child aborts on purpose and should leave no core file.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    // abort() runs no destructors, so the restoring bytes expected below can only come from the
    // handling of the signal.
    SignalWatch signals;
    TerminalSession session(pty.slave.get(), true, "");
    session.Enter();
    ::abort();
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGABRT);
  EXPECT_EQ(pty.Output(),
            std::string("\x1b[?2004h\x1b[?1000h\x1b[?1002h\x1b[?1006h") + kEmergencyRestore);
  EXPECT_EQ(pty.Modes().c_lflag, original.c_lflag);
}

TEST(TerminalModes, EmergencyRestoreUndoesEveryMode) {
  const std::string restore = kEmergencyRestore;
  for (const TerminalMode& mode : kMouseModes) {
    // The + 1 skips the escape byte, which keeps the failure message printable.
    EXPECT_NE(restore.find(mode.off), std::string::npos) << mode.off + 1;
  }
  EXPECT_NE(restore.find(kBracketedPaste.off), std::string::npos);
  EXPECT_NE(restore.find(kFramesUndo), std::string::npos);
  EXPECT_NE(restore.find("\x1b[?2026l"), std::string::npos);  // no frame left held back
}

TEST(SignalWatch, SignalsArriveOnThePipeAndHandlersGoBack) {
  struct sigaction before {};
  ::sigaction(SIGWINCH, nullptr, &before);
  {
    SignalWatch signals;
    ::raise(SIGWINCH);
    ::raise(SIGTERM);
    // Signals come out in the order raised, and taking them empties the queue. SIGTERM would end
    // the test program if it were not caught.
    EXPECT_EQ(signals.Take(), (std::vector<int>{SIGWINCH, SIGTERM}));
    EXPECT_TRUE(signals.Take().empty());
  }
  struct sigaction after {};
  ::sigaction(SIGWINCH, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
}  // namespace quillmark
