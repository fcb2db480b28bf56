#include "platform/image_decoder/unpacked_image.h"

#include <string>
#include <vector>

#include "platform/disk/image_reader/decoded_disk.h"
#include "platform/disk/image_reader/decoding_process.h"
#include "platform/disk/image_reader/disk_sizes.h"
#include "platform/disk/image_reader/image_kind.h"
#include "platform/image_decoder/archive_member.h"
#include "platform/image_decoder/container_sectors.h"
#include "platform/image_decoder/refusals.h"
#include "platform/machine/failure.h"

namespace quillmark {
namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr std::uint32_t kRawSectorBytes = 512;

// Appends the member's bytes to `bytes` until it holds `count` of them or the member ends.
void ReadUpTo(ArchiveMember& member, std::string& bytes, std::size_t count) {
  std::vector<char> chunk(kChunkBytes);
  while (bytes.size() < count) {
    const std::size_t got =
        member.Read(std::span(chunk).first(std::min(chunk.size(), count - bytes.size())));
    if (got == 0) return;
    bytes.append(chunk.data(), got);
  }
}

// A raw image inside an archive, handed over as it unpacks: held a chunk at a time.
void UnpackRawImage(ArchiveMember& member, const std::string& head, int output) {
  DiskHandover disk(output);
  disk.Append(head);
  std::vector<char> chunk(kChunkBytes);
  while (const std::size_t got = member.Read(chunk)) disk.Append({chunk.data(), got});
  member.Finish();
  if (disk.size() == 0) Refuse(EmptyArchive());
  disk.Finish(kRawSectorBytes, {});
}

// The disk inside an archive: an image or a container, but never a further archive.
void UnpackArchivedDisk(SectorSource& file, int output) {
  ArchiveMember member(file);
  std::string head;
  ReadUpTo(member, head, kSniffBytes);
  const ImageContent content = SniffImage(head);
  switch (content.kind) {
    case ImageKind::Archive:
      Refuse(ArchiveInsideArchive(member.name()));
    case ImageKind::Container: {
      ReadUpTo(member, head, kLargestContainerBytes + 1);
      if (head.size() > kLargestContainerBytes) {
        Refuse("an archive whose copier's container is larger than any floppy's");
      }
      member.Finish();
      return ContainerSectors(std::move(head), content.libdskType, output);
    }
    case ImageKind::Raw:
      return UnpackRawImage(member, head, output);
  }
}

}  // namespace

void UnpackImage(SectorSource& file, int output) {
  const ImageContent content = SniffFile(file);
  switch (content.kind) {
    case ImageKind::Archive:
      return UnpackArchivedDisk(file, output);
    case ImageKind::Container:
      return ContainerSectors(WholeFile(file, kLargestContainerBytes), content.libdskType, output);
    case ImageKind::Raw:
      break;
  }
  Refuse("neither a copier's container nor an archive");
}

}  // namespace quillmark
