#pragma once
#include <memory>

#include "platform/disk/fat/sector_source.h"

namespace quillmark {

// The sectors of the disk an image file holds, told by its content: `file` itself for a raw
// image (read as it is, only where the FAT reader asks); for a copier's container or an image
// inside a zip or gzip archive, the disk unpacked into memory by the installed quillmark-unpack
// the program (see UnpackOnTool). Throws Failure 72 when a container or archive is damaged or
// holds more than the largest disk read (a container more than a floppy), its reason saying
// why, or the tool is not there to unpack it, and as SectorSource::ReadAt does.
std::unique_ptr<SectorSource> ImageSectors(std::unique_ptr<SectorSource> file);

}  // namespace quillmark
