#pragma once
#include <optional>
#include <string>

#include "dfxml/dfxml_document.h"
#include "platform/disk/digests.h"
#include "platform/disk/fat/fat_volume.h"

namespace quillmark {

// Writes one FAT disk into `document`: its source (`imageName`, with `digests` when the image
// was hashed), its volume, and a fileobject for every file and directory at every level,
// deleted ones included, each hashed from its data as the walk finds it (FatVolume::WalkFiles).
// A file whose data could not all be read has the digests of what was, and an error saying
// so. The disk is walked whole before anything of it is written, so a disk whose root cannot
// be read (Failure 72) leaves nothing of itself in the document. Throws 57 as the document
// does.
void WriteFatDfxml(DfxmlDocument& document, FatVolume& volume, const std::string& imageName,
                   const std::optional<ImageDigests>& digests);

// Writes the FAT disk in the image file or block device `hostPath` as WriteFatDfxml does,
// named `imageName`. An image file is hashed, as it is and decoded; a block device only with
// `hashDevice`, since reading all of a floppy drive takes a minute. Throws Failure as
// OpenSectorFile, HashImageFile and WriteFatDfxml do, and Failure 75 for a directory, which
// holds no FAT volume.
void WriteDiskDfxml(DfxmlDocument& document, const std::string& hostPath,
                    const std::string& imageName, bool hashDevice);

// A DOS date and time word as DFXML writes it, `seconds` added (a creation time's 10 ms
// count reaches into the next second); nothing for a date that names no day.
std::optional<std::string> DfxmlDosTime(std::uint16_t date, std::uint16_t time, double seconds);

}  // namespace quillmark
