#pragma once
#include <string>

#include "platform/machine/failure.h"

namespace quillmark {

// The DOS error that a failed host call's errno value stands for: file not found for a missing
// file, permission denied for a refused or write-protected one, disk full, disk not ready for
// a drive with no medium, and so on; an error DOS has no number for reads as a device I/O error.
DosError DosErrorOfErrno(int error);

// Throws the Failure that a failed host call with `error` means for `path`.
[[noreturn]] void ThrowHostError(int error, const std::string& path = {});

}  // namespace quillmark
