#include "shell/app.h"

namespace quillmark {

App::App(Machine& machine)
    : machine(machine),
      console(machine),
      drives(machine.EnvironmentStrings()),
      dos(drives),
      files(drives),
      // A printer that keeps the program waiting never keeps a signal from ending it.
      printers(machine.EnvironmentStrings(), {},
               {kPrinterDeadline, [&machine] { machine.ThrowIfInterrupted(); }}),
      settings(),
      failures(console, settings.driveLetter) {}

}  // namespace quillmark
