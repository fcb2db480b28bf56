#include "platform/disk/image_reader/image_sectors.h"

#include <algorithm>
#include <vector>

#include "platform/disk/image_reader/image_kind.h"
#include "platform/disk/image_reader/unpack_tool.h"

namespace quillmark {
namespace {

// What is read of a file to tell what it is: its first sector, which holds the leading bytes
// of every container and, in a raw image, the boot sector the FAT reader asks for first.
constexpr std::size_t kHeadBytes = std::max<std::size_t>(512, kSniffBytes);

// A raw image whose head has been read: reads inside the head are answered from it, so that
// telling what the file is costs no byte the FAT reader would not read anyway.
class HeadHeldSectors final : public SectorSource {
 public:
  HeadHeldSectors(std::unique_ptr<SectorSource> file, std::vector<std::uint8_t> head)
      : file_(std::move(file)), head_(std::move(head)) {}

  std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) override {
    if (offset + buffer.size() > head_.size()) return file_->ReadAt(offset, buffer);
    std::copy_n(head_.begin() + static_cast<std::ptrdiff_t>(offset), buffer.size(), buffer.begin());
    return buffer.size();
  }

 private:
  std::unique_ptr<SectorSource> file_;
  std::vector<std::uint8_t> head_;
};

}  // namespace

std::unique_ptr<SectorSource> ImageSectors(std::unique_ptr<SectorSource> file) {
  std::vector<std::uint8_t> head(kHeadBytes);
  head.resize(file->ReadAt(0, head));
  const std::string_view leading(reinterpret_cast<const char*>(head.data()),
                                 std::min(head.size(), kSniffBytes));
  if (SniffImage(leading).kind == ImageKind::Raw) {
    // read where the FAT reader asks, and nowhere else
    return std::make_unique<HeadHeldSectors>(std::move(file), std::move(head));
  }
  return UnpackOnInstalledTool(*file);
}

}  // namespace quillmark
