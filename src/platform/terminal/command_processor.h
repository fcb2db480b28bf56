#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace quillmark {

// The arguments that start the command processor: `shell` ($SHELL, or /bin/sh when that is
// empty) with -c and the line, or alone, interactive, for an empty line. The line's CP437
// bytes become UTF-8 for the host.
std::vector<std::string> CommandProcessorArguments(std::string_view shell,
                                                   const std::string& commandLine);

// Runs the arguments as a child process on the terminal and waits for it; the keys that
// interrupt or quit it do not end this program. Throws Failure 53 when the command processor
// does not exist, 75 when it cannot be started.
void RunAndWait(const std::vector<std::string>& arguments);

}  // namespace quillmark
