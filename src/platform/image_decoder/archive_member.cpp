#include "platform/image_decoder/archive_member.h"

#include <archive.h>
#include <archive_entry.h>
#include <zlib.h>

#include <cerrno>
#include <optional>
#include <vector>

#include "platform/disk/image_reader/disk_sizes.h"
#include "platform/image_decoder/refusals.h"
#include "platform/machine/failure.h"

namespace quillmark {
namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;
// The most names of files a refusal of an archive of several lists.
constexpr std::size_t kNamesListed = 5;
// The most bytes of a name shown: the names listed keep the refusal to a line the program
// reads whole.
constexpr std::size_t kShownNameBytes = 60;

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

// A name from the archive as it may be shown on a terminal, in a line of its own: control
// characters, which could move the cursor or change the colours, as "?", and a long name cut
// (never inside a UTF-8 character) after kShownNameBytes.
std::string Shown(const char* name) {
  std::string shown = name != nullptr ? name : "";
  if (shown.size() > kShownNameBytes) {
    std::size_t cut = kShownNameBytes;
    while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
    shown = shown.substr(0, cut) + "...";
  }
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') c = '?';
  }
  return shown;
}

// "3: a.img, b.img, c.img", the list cut after kNamesListed names.
std::string Listed(const std::vector<std::string>& names) {
  std::string listed = std::to_string(names.size()) + ":";
  for (std::size_t n = 0; n < names.size() && n < kNamesListed; ++n) {
    listed += (n == 0 ? " " : ", ") + names[n];
  }
  if (names.size() > kNamesListed) {
    listed += " and " + std::to_string(names.size() - kNamesListed) + " more";
  }
  return listed;
}

}  // namespace

struct ArchiveMember::Reader {
  explicit Reader(SectorSource& source)
      : feed{source, 0, std::vector<std::uint8_t>(kChunkBytes), std::nullopt} {}

  // A damaged archive, or a medium that failed under it.
  [[noreturn]] void Damaged() const {
    if (feed.failure) throw *feed.failure;
    const char* said = archive_error_string(archive.get());
    Refuse(said != nullptr ? "a damaged archive (" + std::string(said) + ")" : "a damaged archive");
  }

  // An archive that libarchive could not open: damaged, or a gzip file of nothing, in which it
  // finds no format.
  [[noreturn]] void Unopened() const {
    if (!feed.failure && archive_filter_code(archive.get(), 0) == ARCHIVE_FILTER_GZIP &&
        archive_errno(archive.get()) == EILSEQ) {  // libarchive's "no format"
      Refuse(EmptyArchive());
    }
    Damaged();
  }

  // A gzip file around a further gzip file or a zip archive, which libarchive would unpack
  // too, as it would a single one.
  bool Nested() const {
    return archive_filter_count(archive.get()) > 2 ||
           (archive_filter_code(archive.get(), 0) == ARCHIVE_FILTER_GZIP &&
            archive_format(archive.get()) != ARCHIVE_FORMAT_RAW);
  }

  // Moves to the next regular file: false at the end of the archive.
  bool NextFile(archive_entry*& entry) {
    while (true) {
      const int read = archive_read_next_header(archive.get(), &entry);
      if (read == ARCHIVE_EOF) return false;
      if (read != ARCHIVE_OK) Damaged();
      if (archive_entry_filetype(entry) == AE_IFREG) return true;
    }
  }

  // libarchive leaves a gzip file's closing CRC unchecked: compared here with the CRC-32 and
  // the length (modulo 2^32) of what it unpacked, in the 8 bytes that end the file.
  bool MatchesGzipTrailer() const {
    std::uint8_t trailer[8];
    if (feed.offset < sizeof trailer ||
        feed.source.ReadAt(feed.offset - sizeof trailer, trailer) != sizeof trailer) {
      return false;
    }
    const auto word = [&](int at) {
      return std::uint32_t{trailer[at]} | std::uint32_t{trailer[at + 1]} << 8 |
             std::uint32_t{trailer[at + 2]} << 16 | std::uint32_t{trailer[at + 3]} << 24;
    };
    return word(0) == crc && word(4) == static_cast<std::uint32_t>(unpacked);
  }

  Feed feed;
  std::unique_ptr<::archive, ArchiveFree> archive{archive_read_new()};
  std::string name;
  std::uint64_t unpacked = 0;
  uLong crc = crc32(0, nullptr, 0);
};

ArchiveMember::ArchiveMember(SectorSource& archive) : reader_(std::make_unique<Reader>(archive)) {
  ::archive* a = reader_->archive.get();
  if (a == nullptr) throw Failure(DosError::DiskMediaError);
  archive_read_support_filter_gzip(a);
  archive_read_support_format_zip(a);
  archive_read_support_format_raw(a);  // what a gzip file holds has no name
  if (archive_read_open(a, &reader_->feed, nullptr, ReadChunk, nullptr) != ARCHIVE_OK) {
    reader_->Unopened();
  }
  archive_entry* entry = nullptr;
  const bool found = reader_->NextFile(entry);
  if (reader_->Nested()) Refuse(ArchiveInsideArchive({}));
  if (!found) Refuse(EmptyArchive());
  if (archive_entry_is_encrypted(entry)) {
    Refuse("an encrypted zip archive: unpack it with its password, then read the image");
  }
  if (archive_entry_size_is_set(entry) &&
      archive_entry_size(entry) > static_cast<la_int64_t>(kLargestImageBytes)) {
    Refuse(LargerThanAnyDisk());
  }
  if (archive_format(a) != ARCHIVE_FORMAT_RAW) reader_->name = Shown(archive_entry_pathname(entry));
}

ArchiveMember::~ArchiveMember() = default;

const std::string& ArchiveMember::name() const {
  return reader_->name;
}

std::size_t ArchiveMember::Read(std::span<char> buffer) {
  const la_ssize_t got = archive_read_data(reader_->archive.get(), buffer.data(), buffer.size());
  if (got < 0) reader_->Damaged();
  const auto count = static_cast<std::size_t>(got);
  reader_->unpacked += count;
  if (reader_->unpacked > kLargestImageBytes) Refuse(LargerThanAnyDisk());
  reader_->crc =
      crc32(reader_->crc, reinterpret_cast<const Bytef*>(buffer.data()), static_cast<uInt>(count));
  return count;
}

void ArchiveMember::Finish() {
  std::vector<std::string> names{reader_->name};
  archive_entry* entry = nullptr;
  while (reader_->NextFile(entry)) names.push_back(Shown(archive_entry_pathname(entry)));
  if (names.size() > 1) {
    Refuse("an archive of several images, not one (" + Listed(names) + "): unpack the one to read");
  }
  if (archive_filter_code(reader_->archive.get(), 0) == ARCHIVE_FILTER_GZIP &&
      !reader_->MatchesGzipTrailer()) {
    Refuse("a damaged archive (its CRC does not match what it holds)");
  }
}

}  // namespace quillmark
