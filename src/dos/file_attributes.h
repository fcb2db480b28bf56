#pragma once
#include <string>

#include "platform/disk/dos.h"
#include "platform/disk/dos_record.h"

namespace quillmark {

struct FileAttributesResult {
  DosAttributes attributes;  // none when absent
  bool present = false;
};

// Whether DOS can read the attributes of `fileName`: the program's test that a file exists.
// Every failure (no such file or path, drive not ready) reads as absence.
FileAttributesResult FileAttributes(Dos& dos, const std::string& fileName);

}  // namespace quillmark
