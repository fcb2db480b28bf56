#include "platform/image_decoder/container_sectors.h"

#include <libdsk.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/disk/image_reader/decoded_disk.h"
#include "platform/disk/image_reader/decoding_process.h"
#include "platform/disk/image_reader/disk_sizes.h"
#include "platform/machine/failure.h"
#include "platform/machine/host_fd.h"

namespace quillmark {
namespace {

// The copier met a bad sector and recorded it so.
bool UnreadableSector(dsk_err_t error) {
  return error == DSK_ERR_DATAERR || error == DSK_ERR_NODATA || error == DSK_ERR_NOADDR ||
         error == DSK_ERR_SEEKFAIL || error == DSK_ERR_OVERRUN;
}

struct DriverClose {
  void operator()(dsk_driver* driver) const { dsk_close(&driver); }
};
using Driver = std::unique_ptr<dsk_driver, DriverClose>;

// A disk decoded into memory: its bytes, and which of its sectors the copier recorded as
// unreadable.
struct DecodedDisk {
  std::uint32_t sectorBytes;
  std::string bytes;
  std::vector<bool> unreadable;
};

// The disk libdsk finds in the container it opens as `name`.
DecodedDisk Decode(const std::string& name, const char* libdskType) {
  dsk_driver* opened = nullptr;
  // The bytes begin with a container's signature, never with that of a compressed file, so
  // libdsk's own unpacking (into a temporary file) never starts.
  if (dsk_open(&opened, name.c_str(), libdskType, nullptr) != DSK_ERR_OK) {
    throw Failure(DosError::DiskMediaError);
  }
  Driver driver(opened);
  DSK_GEOMETRY geometry{};
  if (dsk_getgeom(driver.get(), &geometry) != DSK_ERR_OK) throw Failure(DosError::DiskMediaError);
  const std::size_t sectorBytes = geometry.dg_secsize;
  const std::size_t sectors =
      std::size_t{geometry.dg_cylinders} * geometry.dg_heads * geometry.dg_sectors;
  if (sectorBytes == 0 || sectors == 0 || sectors > kLargestFloppyBytes / sectorBytes) {
    throw Failure(DosError::DiskMediaError);
  }
  DecodedDisk disk{static_cast<std::uint32_t>(sectorBytes),
                   std::string(sectors * sectorBytes, '\0'), std::vector<bool>(sectors)};
  for (std::size_t s = 0; s < sectors; ++s) {
    dsk_err_t error = dsk_lread(driver.get(), &geometry, disk.bytes.data() + s * sectorBytes,
                                static_cast<dsk_lsect_t>(s));
    if (error != DSK_ERR_OK && !UnreadableSector(error)) throw Failure(DosError::DiskMediaError);
    disk.unreadable[s] = error != DSK_ERR_OK;
  }
  return disk;
}

}  // namespace

void ContainerSectors(std::string container, const char* libdskType, int output) {
  const HostFd file = SealedMemoryFile(container);
  container = {};  // the sealed file holds the bytes now
  const std::string name = "/proc/self/fd/" + std::to_string(file.get());
  // libdsk's drivers crash and leak on some damaged containers: run apart, a crash is a disk
  // that cannot be read, and what a driver lost goes with the child. The child writes only
  // once the whole disk is decoded, and only what it writes when it succeeds is read.
  const int status = RunApart([&] {
    try {
      const DecodedDisk disk = Decode(name, libdskType);
      DiskHandover handover(output);
      handover.Append(disk.bytes);
      handover.Finish(disk.sectorBytes, disk.unreadable);
      return 0;
    } catch (...) {
      return 1;
    }
  });
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw Failure(DosError::DiskMediaError, {},
                  std::string("a copier's container (") + libdskType +
                      ") that cannot be decoded: damaged, or larger than a floppy");
  }
}

}  // namespace quillmark
