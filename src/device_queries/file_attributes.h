#pragma once
#include <optional>
#include <string>

#include "platform/disk/dos.h"
#include "platform/disk/dos_record.h"

namespace quillmark {

// The attributes of `fileName` when DOS can read them: the program's test that a file exists.
// Every failure (no such file or path, drive not ready) reads as absence.
std::optional<DosAttributes> FileAttributes(Dos& dos, const std::string& fileName);

}  // namespace quillmark
