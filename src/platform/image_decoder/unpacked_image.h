#pragma once

#include "platform/disk/fat/sector_source.h"

namespace quillmark {

// Hands over onto `output` (see DiskHandover) the disk inside `file`, told by its content: a
// copier's container decoded through libdsk, or a zip or gzip archive unpacked through
// libarchive around an image or a container, the image written as it unpacks. Throws
// Failure 72, its reason saying why, when the file is neither, is damaged, is an archive that
// is empty, encrypted, holds several files or a further archive, or holds more than the
// largest disk read (a container more than a floppy); what it may have written then is no
// disk. Throws as SectorSource::ReadAt does.
void UnpackImage(SectorSource& file, int output);

}  // namespace quillmark
