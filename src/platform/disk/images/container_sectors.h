#pragma once
#include <memory>
#include <string>

#include "platform/disk/fat/sector_source.h"

namespace quillmark {

// The sectors of a disk held in a copier's container file (ImageDisk, Teledisk, CopyQM and the
// others libdsk reads), whose bytes are `container`, read through libdsk's driver
// `libdskType`. libdsk sees the bytes as a sealed file in memory, so nothing it does can write
// to the image. Throws Failure 72 when the driver does not take the bytes or finds no disk
// geometry in them; reads throw 57 where the container records a sector as unreadable.
std::unique_ptr<SectorSource> ContainerSectors(std::string container, const char* libdskType);

}  // namespace quillmark
