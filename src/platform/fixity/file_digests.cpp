#include "platform/fixity/file_digests.h"

#include <unistd.h>

#include "platform/disk/dos_record.h"
#include "platform/disk/every_level.h"
#include "platform/disk/fat/sector_source.h"
#include "platform/disk/image_reader/image_kind.h"
#include "platform/disk/image_reader/image_sectors.h"
#include "platform/fixity/hasher.h"
#include "platform/machine/failure.h"
#include "platform/machine/host_fd.h"

namespace quillmark {
namespace {

constexpr std::size_t kSourceReadBytes = 1 << 20;

// Every byte of `source` from its start, a large piece at a time (see Hasher::Add).
Digests HashSource(SectorSource& source) {
  Hasher hasher;
  std::vector<std::uint8_t> buffer(kSourceReadBytes);
  for (std::uint64_t offset = 0;;) {
    const std::size_t got = source.ReadAt(offset, buffer);
    hasher.Add(std::span<const std::uint8_t>(buffer.data(), got));
    if (got < buffer.size()) return hasher.Finish();
    offset += got;
  }
}

// A file that is listed but cannot be read at all (a link that is not followed, a file that
// went away) is hashed as the nothing that was read of it.
FileDigests Hashed(Volume& volume, VolumePath path, const std::string& longPath,
                   std::uint64_t size) {
  try {
    FileDigests hashed = HashVolumeFile(volume, path);
    hashed.longPath = longPath;
    return hashed;
  } catch (const Failure&) {
    return {std::move(path), longPath, size, 0, HashBytes({}), true};
  }
}

}  // namespace

Digests HashHostFile(const std::string& hostPath) {
  return HashSource(*DescriptorSectors(OpenDiskFile(hostPath).fd));
}

ImageDigests HashImageFile(const std::string& hostPath) {
  OpenedDiskFile opened = OpenDiskFile(hostPath);
  std::unique_ptr<SectorSource> file = DescriptorSectors(std::move(opened.fd));
  ImageDigests digests{HashSource(*file), std::nullopt};
  if (opened.blockDevice) return digests;
  if (SniffFile(*file).kind == ImageKind::Raw) return digests;
  digests.decoded = HashSource(*ImageSectors(std::move(file)));
  return digests;
}

FileDigests HashVolumeFile(Volume& volume, const VolumePath& file) {
  Hasher hasher;
  FileDigests hashed{file, {}, 0, 0, {}, false};
  const FileDataRead read =
      volume.ReadFileData(file, [&](std::span<const std::uint8_t> piece) { hasher.Add(piece); });
  hashed.size = read.size;
  hashed.bytes = read.bytes;
  hashed.broken = !read.complete;
  hashed.digests = hasher.Finish();
  return hashed;
}

// A directory that cannot be read holds no file that can.
std::vector<FileDigests> HashVolumeFiles(Volume& volume) {
  std::vector<FileDigests> files;
  WalkEveryLevel(
      volume,
      [&](const LevelEntry& found) {
        if (found.entry.attributes & (kDosDirectory | kDosVolumeLabel)) return;
        VolumePath path = found.directory;
        path.push_back(found.entry.name);
        files.push_back(Hashed(volume, std::move(path), found.longPath, found.entry.size));
      },
      [](const VolumePath&) {});
  return files;
}

}  // namespace quillmark
