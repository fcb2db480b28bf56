#pragma once
#include <functional>

#include "ui/console.h"

namespace quillmark {

// Polls the keyboard until a key arrives, running `keepWaiting` after each poll that finds
// none: work that goes on while the program waits (a look at the mouse). When it answers
// false the wait ends without a key and Key::None() comes back. Between two looks the program
// sleeps until input comes. A paste is no key here: it is refused with the error tone, and the
// wait goes on.
Key WaitForKey(Console& console, const std::function<bool()>& keepWaiting);

// Polls the keyboard until a key arrives.
Key WaitForKey(Console& console);

// Polls the keyboard until a key arrives, or until the timer reads `until` or passes midnight
// (Key::None()), sleeping between two looks until one of them.
Key WaitForKeyUntil(Console& console, double until);

// Polls the keyboard until a key or a paste (Key::Paste()) arrives, for the fields that take
// a paste.
Key WaitForKeyOrPaste(Console& console);

}  // namespace quillmark
