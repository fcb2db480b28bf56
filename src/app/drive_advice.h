#pragma once
#include <string>
#include <vector>

#include "app/app.h"

namespace quillmark {

// For each drive the disk prompt asked about in this run that names nothing there is (no
// QM4_A and no /dev/fd0, say), the line that says what the drive is and how to map it, for
// standard error once the terminal is given back: the prompt itself cannot say it.
std::vector<std::string> DriveAdvice(const App& app);

}  // namespace quillmark
