#include "platform/disk/images/image_sectors.h"

#include <string>
#include <vector>

#include "platform/disk/images/archive_member.h"
#include "platform/disk/images/container_sectors.h"
#include "platform/disk/images/floppy_size.h"
#include "platform/disk/images/image_kind.h"
#include "platform/machine/failure.h"

namespace quillmark {
namespace {

std::string Head(SectorSource& file) {
  std::vector<std::uint8_t> head(kSniffBytes);
  head.resize(file.ReadAt(0, head));
  return std::string(head.begin(), head.end());
}

// Every byte of a container file, which libdsk reads as a whole.
std::string WholeContainer(SectorSource& file) {
  std::string bytes;
  std::vector<std::uint8_t> chunk(64 * 1024);
  while (std::size_t got = file.ReadAt(bytes.size(), chunk)) {
    if (bytes.size() + got > kLargestContainerBytes) throw Failure(DosError::DiskMediaError);
    bytes.append(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
  }
  return bytes;
}

// The disk inside an archive: an image or a container, but never a further archive.
std::unique_ptr<SectorSource> ArchivedDisk(SectorSource& file) {
  std::string member = UnpackArchiveMember(file, kLargestContainerBytes);
  ImageContent content = SniffImage(std::string_view(member).substr(0, kSniffBytes));
  switch (content.kind) {
    case ImageKind::Container:
      return ContainerSectors(std::move(member), content.libdskType);
    case ImageKind::Raw:
      if (member.size() <= kLargestFloppyBytes) return HeldSectors(std::move(member));
      break;
    case ImageKind::Archive:
      break;
  }
  throw Failure(DosError::DiskMediaError);
}

}  // namespace

std::unique_ptr<SectorSource> ImageSectors(std::unique_ptr<SectorSource> file) {
  const ImageContent content = SniffImage(Head(*file));
  if (content.kind == ImageKind::Archive) return ArchivedDisk(*file);
  if (content.kind == ImageKind::Container) {
    return ContainerSectors(WholeContainer(*file), content.libdskType);
  }
  return file;  // a raw image is read where the FAT reader asks, and nowhere else
}

}  // namespace quillmark
