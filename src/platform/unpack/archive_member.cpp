#include "platform/unpack/archive_member.h"

#include <archive.h>
#include <archive_entry.h>
#include <zlib.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/machine/failure.h"

namespace quillmark {
namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;

struct ArchiveFree {
  void operator()(archive* a) const { archive_read_free(a); }
};

// libarchive's view of the archive's bytes. A failure of the medium is kept here and thrown
// again once libarchive has returned, never through its C frames.
struct Feed {
  SectorSource& source;
  std::uint64_t offset;
  std::vector<std::uint8_t> buffer;
  std::optional<Failure> failure;
};

la_ssize_t ReadChunk(archive*, void* clientData, const void** chunk) {
  Feed& feed = *static_cast<Feed*>(clientData);
  try {
    std::size_t got = feed.source.ReadAt(feed.offset, feed.buffer);
    feed.offset += got;
    *chunk = feed.buffer.data();
    return static_cast<la_ssize_t>(got);
  } catch (const Failure& failure) {
    feed.failure = failure;
    return -1;
  }
}

// Nothing that reads as an archive of a disk: a damaged or refused archive.
[[noreturn]] void Refuse(const Feed& feed) {
  if (feed.failure) throw *feed.failure;
  throw Failure(DosError::DiskMediaError);
}

// Moves `reader` to its first regular file.
void FindFirstFile(archive* reader, const Feed& feed, std::size_t limit) {
  archive_entry* entry = nullptr;
  while (archive_read_next_header(reader, &entry) == ARCHIVE_OK) {
    if (archive_entry_filetype(entry) != AE_IFREG) continue;
    if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > std::int64_t(limit)) {
      Refuse(feed);
    }
    return;
  }
  Refuse(feed);
}

// libarchive leaves a gzip file's closing CRC unchecked: compared here with the CRC-32 and
// the length (modulo 2^32) of what it unpacked, in the 8 bytes that end the file.
bool MatchesGzipTrailer(SectorSource& file, std::uint64_t fileSize, const std::string& member) {
  std::uint8_t trailer[8];
  if (fileSize < sizeof trailer || file.ReadAt(fileSize - sizeof trailer, trailer) != 8) {
    return false;
  }
  const auto word = [&](int at) {
    return std::uint32_t{trailer[at]} | std::uint32_t{trailer[at + 1]} << 8 |
           std::uint32_t{trailer[at + 2]} << 16 | std::uint32_t{trailer[at + 3]} << 24;
  };
  const uLong crc =
      crc32(0, reinterpret_cast<const Bytef*>(member.data()), static_cast<uInt>(member.size()));
  return word(0) == crc && word(4) == static_cast<std::uint32_t>(member.size());
}

}  // namespace

std::string UnpackArchiveMember(SectorSource& archiveBytes, std::size_t limit) {
  std::unique_ptr<archive, ArchiveFree> reader(archive_read_new());
  if (!reader) throw Failure(DosError::DiskMediaError);
  archive_read_support_filter_gzip(reader.get());
  archive_read_support_format_zip(reader.get());
  archive_read_support_format_raw(reader.get());  // what a gzip file holds has no name
  Feed feed{archiveBytes, 0, std::vector<std::uint8_t>(kChunkBytes), std::nullopt};
  if (archive_read_open(reader.get(), &feed, nullptr, ReadChunk, nullptr) != ARCHIVE_OK) {
    Refuse(feed);
  }
  FindFirstFile(reader.get(), feed, limit);
  std::string member;
  std::vector<char> chunk(kChunkBytes);
  while (true) {
    la_ssize_t got = archive_read_data(reader.get(), chunk.data(), chunk.size());
    if (got < 0) Refuse(feed);
    if (got == 0) break;
    if (member.size() + static_cast<std::size_t>(got) > limit) Refuse(feed);
    member.append(chunk.data(), static_cast<std::size_t>(got));
  }
  archive_entry* next = nullptr;
  if (archive_read_next_header(reader.get(), &next) != ARCHIVE_EOF) Refuse(feed);
  if (archive_filter_code(reader.get(), 0) == ARCHIVE_FILTER_GZIP &&
      !MatchesGzipTrailer(archiveBytes, feed.offset, member)) {
    Refuse(feed);
  }
  return member;
}

}  // namespace quillmark
