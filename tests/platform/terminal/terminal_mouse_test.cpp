#include "platform/terminal/terminal_mouse.h"

#include <gtest/gtest.h>

namespace quillmark {
namespace {

TEST(TerminalReportsMouse, DumbTerminalsAndTheConsoleHaveNone) {
  struct Case {
    const char* term;
    const char* qm4Mouse;
    bool present;
  };
  for (const Case& c :
       {Case{"xterm-256color", "", true}, Case{"tmux-256color", "", true},
        Case{"screen", "YES", true}, Case{"dumb", "", false}, Case{"linux", "", false},
        Case{"", "", false}, Case{"xterm", "NO", false}}) {
    SCOPED_TRACE(std::string(c.term) + " / " + c.qm4Mouse);
    EXPECT_EQ(TerminalReportsMouse(c.term, c.qm4Mouse), c.present);
  }
}

MouseRegisters Status(TerminalMouse& mouse) {
  return mouse.Driver({3, 0, 0, 0});
}

TEST(TerminalMouse, ResetAnswersMinusOneOnlyWithAMouse) {
  TerminalMouse present(true);
  EXPECT_EQ(present.Driver({0, 0, 0, 0}).ax, -1);
  TerminalMouse absent(false);
  absent.Report({5, 5, 1});
  EXPECT_FALSE(absent.hasNews());  // nothing left waiting that would wake every wait
  EXPECT_EQ(absent.Driver({0, 0, 0, 0}).ax, 0);
  const MouseRegisters status = Status(absent);  // no driver: nothing changes, nothing is held
  EXPECT_EQ(status.bx, 0);
  EXPECT_EQ(status.cx, 0);
}

TEST(TerminalMouse, StatusGivesCellsInDriverPixels) {
  TerminalMouse mouse(true);
  mouse.Report({24, 79, 2});
  const MouseRegisters status = Status(mouse);
  EXPECT_EQ(status.bx, 2);
  EXPECT_EQ(status.cx, 79 * 8);
  EXPECT_EQ(status.dx, 24 * 8);
}

TEST(TerminalMouse, PositionsBeyondThePageAreClamped) {
  TerminalMouse mouse(true);
  mouse.Report({40, 120, 0});  // a terminal larger than the page
  const MouseRegisters status = Status(mouse);
  EXPECT_EQ(status.cx, 79 * 8);
  EXPECT_EQ(status.dx, 24 * 8);
}

TEST(TerminalMouse, QuickClickShowsPressThenRelease) {
  TerminalMouse mouse(true);
  mouse.Report({3, 4, 1});
  mouse.Report({3, 5, 1});  // drag: replaces the press's place, keeps it a press
  mouse.Report({3, 6, 0});
  MouseRegisters status = Status(mouse);
  EXPECT_EQ(status.bx, 1);
  EXPECT_EQ(status.cx, 5 * 8);
  status = Status(mouse);
  EXPECT_EQ(status.bx, 0);
  EXPECT_EQ(status.cx, 6 * 8);
  EXPECT_EQ(Status(mouse).cx, 6 * 8);  // no news: the last state stays
}

TEST(TerminalMouse, MoveToHoldsUntilTheNextRealMotion) {
  TerminalMouse mouse(true);
  mouse.Report({1, 1, 1});  // not yet read when the program moves
  mouse.Driver({4, 0, 9 * 8, 12 * 8});
  MouseRegisters status = Status(mouse);
  EXPECT_EQ(status.bx, 1);      // the press still counts
  EXPECT_EQ(status.cx, 9 * 8);  // at the place moved to
  EXPECT_EQ(status.dx, 12 * 8);
  EXPECT_EQ(Status(mouse).dx, 12 * 8);
  mouse.Report({2, 3, 0});
  status = Status(mouse);
  EXPECT_EQ(status.cx, 3 * 8);
  EXPECT_EQ(status.dx, 2 * 8);
}

}  // namespace
}  // namespace quillmark
