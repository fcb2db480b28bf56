#pragma once
#include <string>

namespace quillmark {

// The DOS failure number that a failed host call's errno value stands for: 53 for a missing
// file, 70 for a refused or write-protected one, 61 for a full disk, 71 for a drive with no
// medium, and so on; an error DOS has no number for reads as a device I/O error (57).
int FailureNumberOfErrno(int error);

// Throws the Failure that a failed host call with `error` means for `path`.
[[noreturn]] void ThrowHostError(int error, const std::string& path = {});

}  // namespace quillmark
