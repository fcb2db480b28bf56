#pragma once
#include <memory>
#include <string>

#include "platform/volume.h"

namespace quillmark {

// Opens a FAT12/16/32 image file or block device read-only as a DOS volume. Throws Failure
// 71 when it is missing or holds no medium, 72 when its boot sector is not a usable FAT one,
// 57 on a read error.
std::unique_ptr<Volume> OpenFatVolume(const std::string& hostPath);

}  // namespace quillmark
