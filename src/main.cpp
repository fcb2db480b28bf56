#include <signal.h>

#include <cstdio>

#include "QBUTIL/mouse.h"
#include "platform/failure.h"
#include "platform/terminal/terminal_machine.h"
#include "shell/green_screen.h"

namespace quillmark {
namespace {

// The start-up that needs nothing else yet: the green main screen, the mouse, then a key.
void Run(int argc, char** argv) {
  TerminalMachine machine(argc, argv);
  Console console(machine);
  ClearStartScreen(console);
  PaintGreenScreen(console);
  MouseDetect(console);
  while (machine.PollKey().IsNone()) {
  }
}

}  // namespace
}  // namespace quillmark

int main(int argc, char** argv) {
  try {
    quillmark::Run(argc, argv);
  } catch (const quillmark::ProgramInterrupted& interrupted) {
    // The terminal is back as it was; end the way the signal would have ended us.
    ::signal(interrupted.signal, SIG_DFL);
    ::raise(interrupted.signal);
    return 128 + interrupted.signal;
  } catch (const quillmark::Failure& failure) {
    std::fprintf(stderr, "quillmark: %s\n", quillmark::FailureText(failure.number()));
    return 1;
  }
  return 0;
}
