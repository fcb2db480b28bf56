// Image bytes in: the volume is opened, every directory listed down to a few levels and every
// file read, then every file and deleted entry walked and its data read as DFXML reads it. A
// damaged image may fail with a DOS error; it must never crash or hang.
//
// The input is laid over a small sound FAT12 image by XOR (each image shorter than the other
// padded with zeros), so an empty input is that image itself and every mutation of the input
// damages the image where it lands; from an empty corpus the fuzzer reaches chains and
// sub-directories at once, and any image is still one input away.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/disk/fat/fat_volume.h"
#include "platform/machine/failure.h"
#include "volume_walk.h"

namespace {

constexpr std::uint8_t kVolumeLabel = 0x08;
constexpr std::uint8_t kDirectory = 0x10;

// 64 sectors of 128 bytes: boot sector, one FAT sector, four root sectors, then clusters 2-59.
constexpr std::size_t kSectorBytes = 128;
constexpr std::size_t kRootAt = 2 * kSectorBytes;
std::size_t ClusterAt(int cluster) {
  return (6 + cluster - 2) * kSectorBytes;
}

void Put(std::string& image, std::size_t at, std::uint32_t value, int size) {
  for (int b = 0; b < size; ++b) image[at + b] = static_cast<char>(value >> (8 * b));
}

void PutSlot(std::string& image, std::size_t at, const char (&name11)[12], std::uint8_t attributes,
             int cluster, std::uint32_t size) {
  image.replace(at, 11, name11, 11);
  Put(image, at + 11, attributes, 1);
  Put(image, at + 22, 0x6000, 2);  // 12:00:00
  Put(image, at + 24, 0x2A21, 2);  // 2001-01-01
  Put(image, at + 26, static_cast<std::uint32_t>(cluster), 2);
  Put(image, at + 28, size, 4);
}

std::string SoundImage() {
  std::string image(64 * kSectorBytes, '\0');
  image[0] = '\xEB';
  Put(image, 11, kSectorBytes, 2);
  Put(image, 13, 1, 1);   // sectors per cluster
  Put(image, 14, 1, 2);   // reserved sectors
  Put(image, 16, 1, 1);   // FATs
  Put(image, 17, 16, 2);  // root entries
  Put(image, 19, 64, 2);  // sectors
  Put(image, 21, 0xF0, 1);
  Put(image, 22, 1, 2);  // sectors per FAT
  // FAT12: 2 -> 3 -> end, 4, 5 and 6 one cluster each.
  constexpr std::array<std::uint8_t, 11> kFat = {0xF0, 0xFF, 0xFF, 0x03, 0xF0, 0xFF,
                                                 0xFF, 0xFF, 0xFF, 0xFF, 0x0F};
  for (std::size_t i = 0; i < kFat.size(); ++i)
    image[kSectorBytes + i] = static_cast<char>(kFat[i]);
  PutSlot(image, kRootAt, "FUZZ VOLUME", kVolumeLabel, 0, 0);
  PutSlot(image, kRootAt + 32,
          "\xE5"
          "ONE    TXT",
          0x20, 0, 0);
  PutSlot(image, kRootAt + 64, "Ax\0y\0z\0\0\0\0\0", 0x0F, 0, 0);
  PutSlot(image, kRootAt + 96, "A       TXT", 0x20, 2, 200);
  PutSlot(image, kRootAt + 128, "SUB        ", kDirectory, 4, 0);
  PutSlot(image, ClusterAt(4), ".          ", kDirectory, 4, 0);
  PutSlot(image, ClusterAt(4) + 32, "..         ", kDirectory, 0, 0);
  PutSlot(image, ClusterAt(4) + 64, "B          ", 0x21, 5, 10);
  PutSlot(image, ClusterAt(4) + 96, "DEEP       ", kDirectory, 6, 0);
  PutSlot(image, ClusterAt(6), ".          ", kDirectory, 6, 0);
  PutSlot(image, ClusterAt(6) + 32, "..         ", kDirectory, 4, 0);
  return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string kSound = SoundImage();
  std::string image = kSound;
  if (image.size() < size) image.resize(size, '\0');
  for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<char>(image[i] ^ data[i]);
  try {
    quillmark::FatVolume volume(quillmark::MemorySectors(image));
    fuzzing::WalkVolume(volume);
    // The forensic walk: deleted entries too, and every file's data where its runs lie.
    volume.WalkFiles([&](const quillmark::FatFile& file) {
      volume.ReadRuns(file, [](std::span<const std::uint8_t>) {});
    });
  } catch (const quillmark::Failure&) {
  }
  return 0;
}
