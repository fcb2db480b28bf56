#pragma once

#include "app/app.h"

namespace quillmark {

// One pass of the main loop: the menus rebuilt, the status panel drawn, the menu bar run and
// its choice dispatched. A command abandoned at the disk prompt ends the pass early.
void RunPass(App& app);

// The main loop: passes until the program ends (ProgramEnd is thrown through it).
[[noreturn]] void MainLoop(App& app);

}  // namespace quillmark
