#include "shell/app.h"

namespace quillmark {

App::App(Machine& machine)
    : machine(machine),
      drives(machine.EnvironmentStrings()),
      printers(machine.EnvironmentStrings()) {}

}  // namespace quillmark
