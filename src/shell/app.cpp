/*
 * Wires the program's parts together. Initialisers run in the class's declaration order, where
 * drives belongs before dos and files.
 */
#include "shell/app.h"

namespace quillmark {

App::App(Machine& machine, LibraryService& library)
    : machine(machine),
      console(machine),
      drives(machine.EnvironmentStrings()),
      dos(drives),
      files(drives),
      printers(machine.EnvironmentStrings()),
      library(library),
      settings(),
      failures(console, settings.driveLetter) {}

}  // namespace quillmark
