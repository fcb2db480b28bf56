#pragma once
#include <string>

#include "ui/console.h"

namespace quillmark {

// Reads one line typed at the print position, echoed in the current colour with the cursor
// showing: characters are added, Backspace takes the last one back, Enter ends the line.
std::string LineInput(Console& console);

}  // namespace quillmark
