#include "platform/fixity/file_digests.h"

#include <unistd.h>

#include "platform/disk/dos_record.h"
#include "platform/disk/fat/sector_source.h"
#include "platform/disk/images/image_kind.h"
#include "platform/disk/images/image_sectors.h"
#include "platform/fixity/hasher.h"
#include "platform/machine/failure.h"
#include "platform/machine/host_fd.h"
#include "platform/text/cp437.h"

namespace quillmark {
namespace {

// A DOS path holds at most 64 characters: no directory lies deeper than 32 levels, and a
// damaged disk whose directories lead back to one another ends here.
constexpr std::size_t kDeepestLevel = 32;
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

struct Directory {
  VolumePath path;
  std::string longPath;
};

class Walk {
 public:
  explicit Walk(Volume& volume) : volume_(volume) {}

  void List(const Directory& directory) {
    std::vector<Directory> below;
    for (const auto& [entry, longName] : volume_.ListNamed(directory.path)) {
      if (entry.name == "." || entry.name == ".." || (entry.attributes & kDosVolumeLabel)) continue;
      const std::string shown = longName.empty() ? Cp437ToUtf8(entry.name) : longName;
      Directory named{directory.path,
                      directory.longPath.empty() ? shown : directory.longPath + "/" + shown};
      named.path.push_back(entry.name);
      if (entry.attributes & kDosDirectory) {
        below.push_back(std::move(named));
        continue;
      }
      files.push_back(Hashed(named, entry.size));
    }
    for (const Directory& next : below) {
      if (next.path.size() > kDeepestLevel) continue;
      try {
        List(next);
      } catch (const Failure&) {
        // A directory that cannot be read holds no file that can.
      }
    }
  }

  std::vector<FileDigests> files;

 private:
  // A file that is listed but cannot be read at all (a link that is not followed, a file
  // that went away) is hashed as the nothing that was read of it.
  FileDigests Hashed(const Directory& file, std::uint64_t size) {
    try {
      FileDigests hashed = HashVolumeFile(volume_, file.path);
      hashed.longPath = file.longPath;
      return hashed;
    } catch (const Failure&) {
      return {file.path, file.longPath, size, 0, HashBytes({}), true};
    }
  }

  Volume& volume_;
};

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

std::vector<FileDigests> HashVolumeFiles(Volume& volume) {
  Walk walk(volume);
  walk.List({});
  return walk.files;
}

}  // namespace quillmark
