#pragma once
#include <cstddef>

namespace quillmark {

// A 2.88 MB floppy, the largest there is: a copier's container holds a floppy, and a larger
// disk inside one is no floppy, and is never decoded.
constexpr std::size_t kLargestFloppyBytes = 2880 * 1024;
// A container holds the sectors and, around them, its own track and sector headers, a
// comment, or a table of sizes: far less than this beside a floppy's sectors.
constexpr std::size_t kLargestContainerBytes = kLargestFloppyBytes + 256 * 1024;

// A 250 MB Zip disk (489,532 sectors of 512 bytes), the largest removable disk the program
// reads: an archive whose image unpacks to more holds no such disk, and a zip bomb stops here.
constexpr std::size_t kLargestImageBytes = std::size_t{489532} * 512;
// An archive of such an image: the image stored as it is, and the archive's own headers and
// directory around it, or deflate's few bytes a block beyond the image's size where it does
// not compress.
constexpr std::size_t kLargestArchiveBytes = kLargestImageBytes + 4 * 1024 * 1024;

}  // namespace quillmark
