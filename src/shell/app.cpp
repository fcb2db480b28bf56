#include "shell/app.h"

namespace quillmark {

App::App(Machine& machine)
    : machine(machine),
      console(machine),
      drives(machine.EnvironmentStrings()),
      dos(drives),
      files(drives),
      printers(machine.EnvironmentStrings()),
      settings(),
      failures(console, settings.driveLetter) {}

}  // namespace quillmark
