#pragma once
#include <string>

#include "platform/disk/dos.h"

namespace quillmark {

// The current drive as a letter and a colon: "C:".
std::string CurrentDrive(const Dos& dos);

// DOS's free-space counts of drive `drive` ('A'-'Z'), with the capacity and free space in
// bytes they give. Throws Failure 71 when the drive is not ready.
VolumeSpace DiskSpace(Dos& dos, char drive);

}  // namespace quillmark
