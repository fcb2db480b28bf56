#pragma once
#include <string>

namespace quillmark::testing {

// Minimal files of two copiers whose own programs are long gone, written from the formats'
// published descriptions (Dave Dunfield's Teledisk notes; the CopyQM layout notes kept with
// the CopyQM images at early8bitz.de) rather than by libdsk, which reads them: each holds
// `raw`, a floppy of 512-byte sectors whose boot sector gives its geometry.
// Teledisk: no comment block, every sector stored as it is.
std::string TelediskFile(const std::string& raw);
// CopyQM: the boot sector's figures in the header, every sector a literal block.
std::string CopyQmFile(const std::string& raw);

}  // namespace quillmark::testing
