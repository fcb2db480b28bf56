#pragma once
#include <string>

namespace quillmark {

// The sectors of a disk held in a copier's container file (ImageDisk, Teledisk, CopyQM and the
// others libdsk reads), whose bytes are `container`, decoded through libdsk's driver
// `libdskType` and handed over onto `output` (see DiskHandover), with the sectors the
// container records as unreadable. libdsk sees the bytes as a sealed file in memory, so
// nothing it does can write to the image, and it runs in a child process of its own for a few
// seconds at most: a damaged container that crashes or stalls its decoder is a damaged disk,
// never a crash of the process. Throws Failure 72 when the driver does not take the bytes, finds no
// disk geometry in them, or the disk is larger than a floppy, saying so in its reason; what it may
// have written onto `output` then is no disk.
void ContainerSectors(std::string container, const char* libdskType, int output);

}  // namespace quillmark
