#pragma once
#include <string>
#include <vector>

namespace quillmark {

// DFXML is written by the helper quillmark-dfxml alone, so that only it loads libxml2 and the
// hashing library; a tool that writes DFXML runs it on the disks (image files, block devices,
// drives by letter) as
//
//   quillmark-dfxml --tool TOOL --command-line LINE [--hash] -- DISK...
//
// which writes the document on its standard output and speaks as TOOL on standard error, the
// document's creator naming TOOL and LINE. It exits 0 when every disk was written, 1 when one
// could not be read (the others written), 2 on a wrong command line.

// The helper's arguments (after its own path) for the disks given to `tool` as `commandLine`
// says; a block device is hashed whole with `hashDevices`.
std::vector<std::string> DfxmlWriterArguments(const std::string& tool,
                                              const std::string& commandLine, bool hashDevices,
                                              const std::vector<std::string>& disks);

// Runs the helper on `arguments` (see DfxmlWriterArguments) with its standard output going to
// `output`, and waits for it; returns its exit status. Throws ToolError when it cannot be run
// or dies of a signal.
int RunDfxmlWriter(const std::vector<std::string>& arguments, int output);

// Becomes the helper, run on `arguments`, writing on this process's standard output. Throws
// ToolError when it cannot be run.
[[noreturn]] void BecomeDfxmlWriter(const std::vector<std::string>& arguments);

}  // namespace quillmark
