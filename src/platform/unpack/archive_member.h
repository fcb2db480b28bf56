#pragma once
#include <cstddef>
#include <string>

#include "platform/disk/fat/sector_source.h"

namespace quillmark {

// The first file inside the zip or gzip archive whose bytes `archive` holds, unpacked into
// memory as it streams, never onto the disk. Throws Failure 72 when the archive is damaged
// (cut short, a wrong CRC, an encrypted or unknown member), holds no file, or when the member
// grows past `limit` bytes, whatever size the archive claims for it: a member that large is
// no floppy, and a zip bomb stops there. Reads throw as SectorSource::ReadAt does.
std::string UnpackArchiveMember(SectorSource& archive, std::size_t limit);

}  // namespace quillmark
