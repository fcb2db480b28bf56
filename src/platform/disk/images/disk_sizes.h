#pragma once
#include <cstddef>

namespace quillmark {

// A 2.88 MB floppy, the largest there is: a larger image inside an archive or a container is
// no floppy, and is never unpacked.
constexpr std::size_t kLargestFloppyBytes = 2880 * 1024;
// A container holds the sectors and, around them, its own track and sector headers, a
// comment, or a table of sizes: far less than this beside a floppy's sectors.
constexpr std::size_t kLargestContainerBytes = kLargestFloppyBytes + 256 * 1024;

}  // namespace quillmark
