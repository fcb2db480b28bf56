#include "platform/disk/failure_reason.h"

#include <unistd.h>

#include "platform/disk/image_reader/unpack_tool.h"

namespace quillmark {
namespace {

// A copier's container or an archive is no disk that can be read where the tool that decodes
// it is not installed with this one: said, as that may be why.
std::string MissingUnpacker() {
  const std::string unpacker = InstalledUnpackTool();
  if (::access(unpacker.c_str(), X_OK) == 0) return {};
  return "; " + unpacker + ", which reads copiers' containers and archives, is not installed";
}

}  // namespace

std::string FailureReason(const Failure& failure) {
  switch (failure.error()) {
    case DosError::DiskNotReady:
      return "no disk there: no medium, or neither a directory, an image file nor a block device";
    case DosError::DiskMediaError:
      // An archive or a container says best why it holds no disk.
      if (!failure.reason().empty()) return failure.reason();
      return "not a FAT disk, or its boot sector or FAT is damaged" + MissingUnpacker();
    default:
      return FailureText(failure.error());
  }
}

}  // namespace quillmark
