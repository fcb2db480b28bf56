#pragma once

#include "app/app.h"

namespace quillmark {

// Runs the command a menu choice names, setting where the menu bar reopens before or after
// it as each command needs: a command abandoned part-way leaves the values set before it.
void Dispatch(App& app, int choice);

}  // namespace quillmark
