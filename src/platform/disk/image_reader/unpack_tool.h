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
// with the file's bytes on its standard input; it writes the disk it finds as DiskHandover
// (platform/disk/image_reader/decoded_disk.h) describes and exits 0, or exits with the failure
// number that stopped it (72 for a file that holds no disk) and says why on its standard
// error in one line, "quillmark-unpack: " and the reason.

// Why a file larger than any archive of the largest disk read is not read.
std::string LargerThanAnyArchive();

// The quillmark-unpack installed with the running program (see HelperProgram).
std::string InstalledUnpackTool();

// The disk inside `file`, a copier's container or an archive, decoded by a run of `tool` into
// a sealed file in memory, which is mapped, never copied. The tool reads the image file as
// the program opened it, read-only, or (where `file` is no host file) a sealed copy in
// memory, so nothing it does can write to the image; its errors are kept in memory, never
// shown on the screen, and it runs for a few seconds at most. Throws Failure 72 when the file
// is larger than a container or an archive of the largest disk read can be, or the tool
// finds no disk in it (with the tool's reason), cannot be run (is not installed), crashes,
// stalls or is killed; 57 when the file cannot be read.
std::unique_ptr<SectorSource> UnpackOnTool(const std::string& tool, SectorSource& file);

// The same through the installed tool, started once with --serve and kept (see
// decoder_requests.h): its later files cost no start of a process. Throws as UnpackOnTool.
std::unique_ptr<SectorSource> UnpackOnInstalledTool(SectorSource& file);

}  // namespace quillmark
