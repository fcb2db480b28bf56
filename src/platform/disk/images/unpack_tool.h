#pragma once
#include <memory>
#include <string>

#include "platform/disk/fat/sector_source.h"

namespace quillmark {

// Copiers' containers and archives are decoded by libdsk and libarchive, which the program
// itself never loads: the quillmark-unpack tool decodes them, run as
//
//   quillmark-unpack <FILE >DISK
//
// with the file's bytes on its standard input; it writes the disk it finds as HandedOver
// (platform/disk/images/decoded_disk.h) describes and exits 0, or exits with the failure
// number that stopped it (72 for a file that holds no disk).

// The quillmark-unpack installed with the running program (see HelperProgram).
std::string InstalledUnpackTool();

// The disk inside `file`, a copier's container or an archive, decoded by a run of `tool` into
// memory. The tool sees the bytes as a sealed file in memory, so nothing it does can write
// to the image; its errors go to /dev/null, never to the screen, and it runs for a few
// seconds at most. Throws Failure 72 when the file is larger than a container can be or the
// tool finds no disk in it, cannot be run (is not installed beside the program), crashes,
// stalls or is killed; 57 when the file cannot be read.
std::unique_ptr<SectorSource> UnpackOnTool(const std::string& tool, SectorSource& file);

}  // namespace quillmark
