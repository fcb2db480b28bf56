#pragma once
#include <string>

#include "platform/disk/image_reader/disk_sizes.h"
#include "platform/machine/failure.h"

namespace quillmark {

// Why an archive or a container holds no disk that is read, in words for the command line:
// each refusal is Failure 72, as the screens show it, with its reason.

[[noreturn]] inline void Refuse(std::string reason) {
  throw Failure(DosError::DiskMediaError, {}, std::move(reason));
}

inline std::string EmptyArchive() {
  return "an empty archive: it holds no image";
}

// `name`: the inner archive's name, where the outer one gives it.
inline std::string ArchiveInsideArchive(const std::string& name) {
  return "an archive inside an archive" + (name.empty() ? std::string() : " (" + name + ")") +
         ": unpack the outer one first";
}

inline std::string LargerThanAnyDisk() {
  return "an archive whose image is larger than " + std::to_string(kLargestImageBytes) +
         " bytes, the size of a 250 MB Zip disk, the largest disk read";
}

}  // namespace quillmark
