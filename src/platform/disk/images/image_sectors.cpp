#include "platform/disk/images/image_sectors.h"

#include "platform/disk/images/image_kind.h"
#include "platform/disk/images/unpack_tool.h"

namespace quillmark {

std::unique_ptr<SectorSource> ImageSectors(std::unique_ptr<SectorSource> file) {
  if (SniffFile(*file).kind == ImageKind::Raw) {
    return file;  // a raw image is read where the FAT reader asks, and nowhere else
  }
  return UnpackOnTool(UnpackToolBeside(), *file);
}

}  // namespace quillmark
