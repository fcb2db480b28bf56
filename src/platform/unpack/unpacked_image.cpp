#include "platform/unpack/unpacked_image.h"

#include <string>
#include <vector>

#include "platform/disk/images/decoding_process.h"
#include "platform/disk/images/disk_sizes.h"
#include "platform/disk/images/image_kind.h"
#include "platform/machine/failure.h"
#include "platform/unpack/archive_member.h"
#include "platform/unpack/container_sectors.h"

namespace quillmark {
namespace {

// A raw image as a decoded disk: every sector of it readable.
DecodedDisk RawDisk(std::string image) {
  DecodedDisk disk;
  disk.unreadable.resize((image.size() + disk.sectorBytes - 1) / disk.sectorBytes);
  disk.bytes = std::move(image);
  return disk;
}

// The disk inside an archive: an image or a container, but never a further archive.
DecodedDisk ArchivedDisk(SectorSource& file) {
  std::string member = UnpackArchiveMember(file, kLargestContainerBytes);
  const ImageContent content = SniffImage(std::string_view(member).substr(0, kSniffBytes));
  switch (content.kind) {
    case ImageKind::Container:
      return ContainerSectors(std::move(member), content.libdskType);
    case ImageKind::Raw:
      if (!member.empty() && member.size() <= kLargestFloppyBytes)
        return RawDisk(std::move(member));
      break;
    case ImageKind::Archive:
      break;
  }
  throw Failure(DosError::DiskMediaError);
}

}  // namespace

DecodedDisk UnpackImage(SectorSource& file) {
  const ImageContent content = SniffFile(file);
  switch (content.kind) {
    case ImageKind::Archive:
      return ArchivedDisk(file);
    case ImageKind::Container:
      return ContainerSectors(WholeFile(file, kLargestContainerBytes), content.libdskType);
    case ImageKind::Raw:
      break;
  }
  throw Failure(DosError::DiskMediaError);  // nothing to unpack
}

}  // namespace quillmark
