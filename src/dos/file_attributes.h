#pragma once
#include <string>

#include "platform/disk/dos.h"

namespace quillmark {

struct FileAttributesResult {
  std::string letters;  // the six letters (RHSVDA, "_" for a clear bit); empty when absent
  bool present = false;
};

// Whether DOS can read the attributes of `fileName`: the program's test that a file exists.
// Every failure (no such file or path, drive not ready) reads as absence.
FileAttributesResult FileAttributes(Dos& dos, const std::string& fileName);

}  // namespace quillmark
