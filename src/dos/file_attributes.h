#pragma once
#include <optional>
#include <string>

#include "platform/disk/dos.h"

namespace quillmark {

// The attribute letters of `fileName` (RHSVDA, "_" for a clear bit) when DOS can read them:
// the program's test that a file exists. Every failure (no such file or path, drive not
// ready) reads as absence.
std::optional<std::string> FileAttributes(Dos& dos, const std::string& fileName);

}  // namespace quillmark
