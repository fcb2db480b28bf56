#pragma once
#include <string>

#include "ui/console.h"

namespace quillmark {

// Reads one line typed at the print position, echoed in the current colour with the cursor
// showing: characters are added, Backspace takes the last one back, Enter ends the line. The
// line holds up to 127 characters, its end shown up to the screen's edge; a character or a
// paste more plays the error tone and is not taken.
std::string LineInput(Console& console);

}  // namespace quillmark
