#pragma once

#include "app/app.h"

namespace quillmark {

// The whole run of the program on `app`: start-up, then the main loop until the user quits.
// Returns the exit status: 0 after Quit Program and after the configuration-only run, 1 when
// the configuration is missing or the fatal report ended the program. A failure before a
// disk has been read passes out as the Failure.
int RunQuillmark(App& app);

}  // namespace quillmark
