#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/machine/host_fd.h"

namespace quillmark {

// Where a FAT volume's bytes come from: an image file or block device in the program, a byte
// buffer under the fuzzer and in tests.
class SectorSource {
 public:
  virtual ~SectorSource() = default;

  // Fills as much of `buffer` as the medium holds from byte `offset` on and returns how many
  // bytes that was (fewer only at the end of the medium). Throws Failure 57 on an I/O error,
  // 71 when the medium has gone, 72 when the path cannot be read as a disk.
  virtual std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) = 0;

  // The open host file whose bytes these are, as they are, or -1 where there is none: a
  // process that decodes them is handed the file itself, never a copy.
  virtual int HostFile() const { return -1; }
};

// Opens an image file or block device read-only: the program never writes to a disk it reads.
// A file is read as what its content says it is: a raw image, a copier's container
// (ImageDisk, Teledisk, CopyQM and the others libdsk reads) or a zip or gzip archive around
// either, unpacked into memory (see ImageSectors). Throws Failure 72 when a container or an
// archive is damaged or holds more than the largest disk read, its reason saying why; 71 when
// it is missing, holds no medium or is a FIFO, a socket or a character device, which hold no
// disk; 70 when it may not be read, 57 on an I/O error. Never waits for a writer, as the open of a
// FIFO would.
std::unique_ptr<SectorSource> OpenSectorFile(const std::string& hostPath);

// An image file or block device opened read-only, as OpenSectorFile opens it, before anything
// is read of it. Throws as OpenSectorFile does.
struct OpenedDiskFile {
  HostFd fd;
  bool blockDevice = false;  // a drive's medium, never a container or an archive
};
OpenedDiskFile OpenDiskFile(const std::string& hostPath);

// The bytes of the open file `fd`, read where they are asked for and nowhere else, whatever
// they hold. Reads throw as OpenSectorFile's do.
std::unique_ptr<SectorSource> DescriptorSectors(HostFd fd);

// The bytes of an image held in memory; the caller keeps them alive as long as the source.
std::unique_ptr<SectorSource> MemorySectors(std::string_view image);
// The same, the source keeping the bytes.
std::unique_ptr<SectorSource> HeldSectors(std::string image);

}  // namespace quillmark
