#pragma once
#include <string>

#include "platform/machine/failure.h"

namespace quillmark {

// Why a read of a disk failed, in words for the command line and the disk library: "no disk
// there: ..." for a drive that is not ready, a container's or an archive's own reason, or
// what is wrong with a FAT disk (naming quillmark-unpack where it is missing, as that may be
// why); the DOS text of any other error.
std::string FailureReason(const Failure& failure);

}  // namespace quillmark
