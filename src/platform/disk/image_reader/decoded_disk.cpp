/*
 * Passes a decoded disk through one file: Append writes the disk's bytes and counts them, Finish
 * adds the sector map and the sizes, and ReceivedSectors reads the sizes from the file's end,
 * checks them against its length and serves reads from the mapping. Finish comes once, after the
 * last Append, as the map's length and the recorded size are taken from the running count.
 */
#include "platform/disk/image_reader/decoded_disk.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <span>

#include "platform/disk/image_reader/disk_sizes.h"
#include "platform/machine/failure.h"
#include "platform/machine/mapped_file.h"

namespace quillmark {
namespace {

struct Sizes {
  std::uint32_t sectorBytes;
  std::uint32_t bytes;
};

std::uint64_t SectorCount(std::uint64_t bytes, std::uint32_t sectorBytes) {
  // Rounds up, so that a short last sector has a map byte too: 1000 bytes in sectors of 512 give
  // 1511 / 512 = 2.
  return (bytes + sectorBytes - 1) / sectorBytes;
}

void Write(int output, std::string_view bytes) {
  if (WriteAll(output, bytes) != 0) throw Failure(DosError::DeviceIoError);
}

// The disk's bytes and its map of unreadable sectors, where they lie in the mapped file.
class MappedSectors : public SectorSource {
 public:
  MappedSectors(std::unique_ptr<MappedFile> file, Sizes sizes)
      : file_(std::move(file)),
        sectorBytes_(sizes.sectorBytes),
        disk_(file_->bytes().substr(0, sizes.bytes)),
        unreadable_(file_->bytes().substr(sizes.bytes, SectorCount(sizes.bytes, sectorBytes_))) {}

  std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) override {
    if (offset >= disk_.size()) return 0;
    const std::size_t count = std::min<std::uint64_t>(buffer.size(), disk_.size() - offset);
    // Checks every sector the read touches before copying anything: 20 bytes from offset 500 touch
    // sectors 0 and 1 of 512 bytes.
    for (std::uint64_t s = offset / sectorBytes_; s * sectorBytes_ < offset + count; ++s) {
      if (unreadable_[s] != '\0') throw Failure(DosError::DeviceIoError);
    }
    std::memcpy(buffer.data(), disk_.data() + offset, count);
    return count;
  }

 private:
  // Declared first: the views below point into its mapping and are initialised from it.
  std::unique_ptr<MappedFile> file_;
  std::uint64_t sectorBytes_;
  std::string_view disk_;
  std::string_view unreadable_;
};

}  // namespace

void DiskHandover::Append(std::string_view bytes) {
  Write(output_, bytes);
  size_ += bytes.size();
}

void DiskHandover::Finish(std::uint32_t sectorBytes, const std::vector<bool>& unreadable) {
  std::string map(SectorCount(size_, sectorBytes), '\0');
  // Flags past the disk's end are dropped; sectors without a flag stay readable.
  for (std::size_t s = 0; s < unreadable.size() && s < map.size(); ++s) {
    map[s] = unreadable[s] ? '\1' : '\0';
  }
  const Sizes sizes{sectorBytes, static_cast<std::uint32_t>(size_)};
  Write(output_, map);
  Write(output_, std::string_view(reinterpret_cast<const char*>(&sizes), sizeof sizes));
}

std::unique_ptr<SectorSource> ReceivedSectors(const HostFd& handed) {
  struct stat st {};
  if (::fstat(handed.get(), &st) != 0) throw Failure(DosError::DeviceIoError);
  const auto fileBytes = static_cast<std::uint64_t>(st.st_size);
  if (fileBytes < sizeof(Sizes)) throw Failure(DosError::DiskMediaError);
  auto file = std::make_unique<MappedFile>(handed.get(), fileBytes);
  Sizes sizes{};
  std::memcpy(&sizes, file->bytes().data() + fileBytes - sizeof sizes, sizeof sizes);
  // The zero test must come before SectorCount, which divides by the sector size.
  if (sizes.sectorBytes == 0 || sizes.bytes == 0 || sizes.bytes > kLargestImageBytes ||
      fileBytes != sizes.bytes + SectorCount(sizes.bytes, sizes.sectorBytes) + sizeof sizes) {
    throw Failure(DosError::DiskMediaError);
  }
  return std::make_unique<MappedSectors>(std::move(file), sizes);
}

}  // namespace quillmark
