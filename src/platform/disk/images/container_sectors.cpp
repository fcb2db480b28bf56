#include "platform/disk/images/container_sectors.h"

#include <fcntl.h>
#include <libdsk.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/machine/failure.h"
#include "platform/machine/host_fd.h"

namespace quillmark {
namespace {

DosError LibdskError(dsk_err_t error) {
  switch (error) {
    case DSK_ERR_NOTRDY:
      return DosError::DiskNotReady;
    case DSK_ERR_SEEKFAIL:
    case DSK_ERR_DATAERR:
    case DSK_ERR_NODATA:
    case DSK_ERR_NOADDR:
    case DSK_ERR_OVERRUN:
      return DosError::DeviceIoError;  // the copier met a bad sector and recorded it so
    default:
      return DosError::DiskMediaError;
  }
}

// `bytes` as a file in memory that can be neither written nor resized: libdsk opens images
// by name, and may open them for writing.
HostFd SealedMemoryFile(const std::string& bytes) {
  HostFd file(::memfd_create("quillmark-image", MFD_CLOEXEC | MFD_ALLOW_SEALING));
  if (!file || WriteAll(file.get(), bytes) != 0 ||
      ::fcntl(file.get(), F_ADD_SEALS, F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL) !=
          0) {
    throw Failure(DosError::DeviceIoError);
  }
  return file;
}

struct DriverClose {
  void operator()(dsk_driver* driver) const { dsk_close(&driver); }
};
using Driver = std::unique_ptr<dsk_driver, DriverClose>;

class LibdskSectors : public SectorSource {
 public:
  LibdskSectors(Driver driver, const DSK_GEOMETRY& geometry)
      : driver_(std::move(driver)), geometry_(geometry), sector_(geometry.dg_secsize) {}

  std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) override {
    const std::uint64_t sectorBytes = geometry_.dg_secsize;
    const std::uint64_t sectors =
        std::uint64_t{geometry_.dg_cylinders} * geometry_.dg_heads * geometry_.dg_sectors;
    std::size_t done = 0;
    while (done < buffer.size()) {
      const std::uint64_t at = offset + done;
      const std::uint64_t sector = at / sectorBytes;
      if (sector >= sectors) break;
      dsk_err_t error =
          dsk_lread(driver_.get(), &geometry_, sector_.data(), static_cast<dsk_lsect_t>(sector));
      if (error != DSK_ERR_OK) throw Failure(LibdskError(error));
      const std::size_t within = at % sectorBytes;
      const std::size_t count = std::min<std::size_t>(buffer.size() - done, sectorBytes - within);
      std::memcpy(buffer.data() + done, sector_.data() + within, count);
      done += count;
    }
    return done;
  }

 private:
  Driver driver_;
  DSK_GEOMETRY geometry_;
  std::vector<std::uint8_t> sector_;
};

}  // namespace

std::unique_ptr<SectorSource> ContainerSectors(std::string container, const char* libdskType) {
  HostFd file = SealedMemoryFile(container);
  container = {};  // the sealed file holds the bytes now
  const std::string name = "/proc/self/fd/" + std::to_string(file.get());
  dsk_driver* opened = nullptr;
  // The bytes begin with a container's signature, never with that of a compressed file, so
  // libdsk's own unpacking (into a temporary file) never starts.
  dsk_err_t error = dsk_open(&opened, name.c_str(), libdskType, nullptr);
  if (error != DSK_ERR_OK) throw Failure(DosError::DiskMediaError);
  Driver driver(opened);
  DSK_GEOMETRY geometry{};
  error = dsk_getgeom(driver.get(), &geometry);
  if (error != DSK_ERR_OK || geometry.dg_secsize == 0) throw Failure(DosError::DiskMediaError);
  return std::make_unique<LibdskSectors>(std::move(driver), geometry);
}

}  // namespace quillmark
