#pragma once
#include <string>

#include "catalogue/read_catalogue.h"
#include "platform/disk/dos.h"
#include "platform/disk/dos_files.h"
#include "platform/machine/failure.h"
#include "records/catalogue.h"
#include "records/settings.h"
#include "ui/console.h"

namespace quillmark {

// Read Drive: catalogues the disk in the drive settings.driveLetter names (see ReadCatalogue and
// DriveToRead), saying that it is reading and then sorting, and asks for the volume name when
// settings.volumePrompt is set. A disk that could not be read completely is reported after the
// read, and the report waits for a key. The catalogue is emptied first, but for its disk
// comments, so that a read that `reading.failures` abandons (it throws CommandAbandoned) leaves
// it as before any read.
void ReadDrive(Console& console, Catalogue& catalogue, const Settings& settings,
               const DiskReading& reading);

// The drive Read Drive reads: the one settings.driveLetter names, the current drive where it
// names none.
char DriveToRead(const Settings& settings, const Drives& drives);

// The volume name the disk gets when `typed` is answered to the volume prompt: what the field
// of 12 characters holds, in upper case; twelve characters 255 for an empty answer.
std::string VolumeAsTyped(const std::string& typed);

}  // namespace quillmark
