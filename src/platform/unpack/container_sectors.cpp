#include "platform/disk/images/container_sectors.h"

#include <fcntl.h>
#include <libdsk.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include "platform/disk/images/floppy_size.h"
#include "platform/machine/failure.h"
#include "platform/machine/host_fd.h"

namespace quillmark {
namespace {

// The decoder's longest run: a floppy's container decodes in a fraction of a second.
constexpr unsigned kDecodeSeconds = 10;
// How the decoding child ends.
constexpr int kDecoded = 0;
constexpr int kNoDisk = 1;

// The copier met a bad sector and recorded it so.
bool UnreadableSector(dsk_err_t error) {
  return error == DSK_ERR_DATAERR || error == DSK_ERR_NODATA || error == DSK_ERR_NOADDR ||
         error == DSK_ERR_SEEKFAIL || error == DSK_ERR_OVERRUN;
}

HostFd MemoryFile(unsigned flags) {
  HostFd file(::memfd_create("quillmark-image", MFD_CLOEXEC | flags));
  if (!file) throw Failure(DosError::DeviceIoError);
  return file;
}

// `bytes` as a file in memory that can be neither written nor resized: libdsk opens images
// by name, and opens them for writing where it may.
HostFd SealedMemoryFile(const std::string& bytes) {
  HostFd file = MemoryFile(MFD_ALLOW_SEALING);
  if (WriteAll(file.get(), bytes) != 0 ||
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

// The decoded disk as the child hands it over: the sector size (a host-order uint32_t), the
// sectors one after another, then one byte per sector, 1 where the sector could not be read.
int Decode(const std::string& name, const char* libdskType, int out) {
  dsk_driver* opened = nullptr;
  // The bytes begin with a container's signature, never with that of a compressed file, so
  // libdsk's own unpacking (into a temporary file) never starts.
  if (dsk_open(&opened, name.c_str(), libdskType, nullptr) != DSK_ERR_OK) return kNoDisk;
  Driver driver(opened);
  DSK_GEOMETRY geometry{};
  if (dsk_getgeom(driver.get(), &geometry) != DSK_ERR_OK) return kNoDisk;
  const std::size_t sectorBytes = geometry.dg_secsize;
  const std::size_t sectors =
      std::size_t{geometry.dg_cylinders} * geometry.dg_heads * geometry.dg_sectors;
  if (sectorBytes == 0 || sectors == 0 || sectors > kLargestFloppyBytes / sectorBytes) {
    return kNoDisk;
  }
  std::string disk(sectors * sectorBytes, '\0');
  std::string unreadable(sectors, '\0');
  for (std::size_t s = 0; s < sectors; ++s) {
    dsk_err_t error = dsk_lread(driver.get(), &geometry, disk.data() + s * sectorBytes,
                                static_cast<dsk_lsect_t>(s));
    if (error != DSK_ERR_OK && !UnreadableSector(error)) return kNoDisk;
    unreadable[s] = error != DSK_ERR_OK;
  }
  const auto size = static_cast<std::uint32_t>(sectorBytes);
  std::string handed(reinterpret_cast<const char*>(&size), sizeof size);
  return WriteAll(out, handed + disk + unreadable) == 0 ? kDecoded : kNoDisk;
}

// Runs Decode in a child process, which the alarm ends if it stalls. The child dies of its
// signals as a plain process does: the program's own handlers would put the terminal, which
// the program still holds, back as if it had ended.
void DecodeApart(const std::string& name, const char* libdskType, int out) {
  pid_t child = ::fork();
  if (child < 0) throw Failure(DosError::DeviceIoError);
  if (child == 0) {
    for (int signal = 1; signal < NSIG; ++signal) ::signal(signal, SIG_DFL);
    ::alarm(kDecodeSeconds);
    int result = kNoDisk;
    try {
      result = Decode(name, libdskType, out);
    } catch (...) {
    }
    ::_exit(result);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) throw Failure(DosError::DeviceIoError);
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != kDecoded) {
    throw Failure(DosError::DiskMediaError);
  }
}

class DecodedSectors : public SectorSource {
 public:
  DecodedSectors(std::string disk, std::string unreadable)
      : sectorBytes_(disk.size() / unreadable.size()),
        unreadable_(std::move(unreadable)),
        disk_(HeldSectors(std::move(disk))) {}

  std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) override {
    const std::uint64_t end =
        std::min<std::uint64_t>(offset + buffer.size(), unreadable_.size() * sectorBytes_);
    for (std::uint64_t s = offset / sectorBytes_; s * sectorBytes_ < end; ++s) {
      if (unreadable_[s]) throw Failure(DosError::DeviceIoError);
    }
    return disk_->ReadAt(offset, buffer);
  }

 private:
  std::size_t sectorBytes_;
  std::string unreadable_;
  std::unique_ptr<SectorSource> disk_;
};

// The disk as Decode handed it over in `decoded`.
std::unique_ptr<SectorSource> Received(const HostFd& decoded) {
  if (::lseek(decoded.get(), 0, SEEK_SET) != 0) throw Failure(DosError::DeviceIoError);
  std::string handed = ReadAll(decoded.get(), {});
  std::uint32_t sectorBytes = 0;
  if (handed.size() > sizeof sectorBytes) {
    std::memcpy(&sectorBytes, handed.data(), sizeof sectorBytes);
  }
  handed.erase(0, sizeof sectorBytes);
  const std::size_t sectors = sectorBytes == 0 ? 0 : handed.size() / (sectorBytes + 1);
  if (sectors == 0 || handed.size() != sectors * (sectorBytes + 1)) {
    throw Failure(DosError::DiskMediaError);
  }
  std::string unreadable = handed.substr(sectors * sectorBytes);
  handed.resize(sectors * sectorBytes);
  return std::make_unique<DecodedSectors>(std::move(handed), std::move(unreadable));
}

}  // namespace

std::unique_ptr<SectorSource> ContainerSectors(std::string container, const char* libdskType) {
  HostFd file = SealedMemoryFile(container);
  container = {};  // the sealed file holds the bytes now
  HostFd decoded = MemoryFile(0);
  DecodeApart("/proc/self/fd/" + std::to_string(file.get()), libdskType, decoded.get());
  return Received(decoded);
}

}  // namespace quillmark
