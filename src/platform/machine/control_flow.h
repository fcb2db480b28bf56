#pragma once
#include <stdexcept>

namespace quillmark {

// The program's only exceptions that are no failures: each carries the program to a point
// higher up that knows what to do next, releasing every resource on the way. Nothing else
// throws for control flow.

// Abandons the running command (Abort at the disk prompt); the main loop catches it at the
// top of its pass and shows the menu again.
struct CommandAbandoned {};

// Ends the program from wherever it stands (Quit, the fatal report); main returns the exit
// status.
struct ProgramEnd {
  int exitStatus;
};

// Thrown by the terminal's poll after SIGINT, SIGTERM or SIGHUP (or when the terminal hangs
// up), and by a wait that asks Machine::ThrowIfInterrupted (a printer's): the terminal is
// restored as the machine goes, and main ends the process with the signal.
struct ProgramInterrupted {
  int signal;
};

// Thrown as the terminal machine is made, when the program was started without a terminal it
// can draw on: standard input or output is no terminal, or TERM names none that can place the
// cursor. what() says which ("standard input is not one"); main says that the program needs a
// terminal and ends.
struct NoTerminal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace quillmark
