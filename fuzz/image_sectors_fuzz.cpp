// File bytes in, as an image file on a drive holds them: the content chooses the decoder (a
// copier's container through libdsk, a zip or gzip archive through libarchive), run here in
// the fuzzer's own process as quillmark-unpack runs it, and the disk found is walked as Read
// Drive walks it. A damaged file may fail with a DOS error; it must never crash, hang or
// unpack more than the largest disk read.
//
// The fuzzer finds the containers' and archives' signatures from the comparisons that test
// them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/disk/fat/fat_volume.h"
#include "platform/disk/image_reader/decoded_disk.h"
#include "platform/disk/image_reader/decoding_process.h"
#include "platform/image_decoder/unpacked_image.h"
#include "platform/machine/failure.h"
#include "volume_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view file(reinterpret_cast<const char*>(data), size);
  try {
    const auto sectors = quillmark::MemorySectors(file);
    const quillmark::HostFd decoded = quillmark::MemoryFile();
    quillmark::UnpackImage(*sectors, decoded.get());
    quillmark::Seal(decoded);
    quillmark::FatVolume volume(quillmark::ReceivedSectors(decoded));
    fuzzing::WalkVolume(volume);
  } catch (const quillmark::Failure&) {
  }
  return 0;
}
