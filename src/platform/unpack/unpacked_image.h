#pragma once

#include "platform/disk/fat/sector_source.h"
#include "platform/disk/images/decoded_disk.h"

namespace quillmark {

// The disk inside `file`, told by its content: a copier's container decoded through libdsk,
// or a zip or gzip archive unpacked through libarchive around an image or a container (never
// around a further archive). Throws Failure 72 when the file is neither, is damaged, or holds
// more than a floppy, and as SectorSource::ReadAt does.
DecodedDisk UnpackImage(SectorSource& file);

}  // namespace quillmark
