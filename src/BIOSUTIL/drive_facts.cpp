#include "BIOSUTIL/drive_facts.h"

#include <algorithm>
#include <limits>

namespace quillmark {

std::string CurrentDrive(const Dos& dos) {
  return std::string(1, dos.CurrentDrive()) + ":";
}

DiskClusters DiskFreeClusters(Dos& dos, const std::string& drive) {
  const std::string letter = drive.empty() ? CurrentDrive(dos) : drive;
  const VolumeSpace space = dos.GetDiskFreeSpace(letter[0]);
  return {space.totalClusters, space.sectorsPerCluster, space.bytesPerSector, space.freeClusters};
}

DiskBytes DiskSpace(Dos& dos, const std::string& drive) {
  const DiskClusters c = DiskFreeClusters(dos, drive);
  const std::uint64_t cluster = std::uint64_t{c.sectorsPerCluster} * c.bytesPerSector;
  // A disk of 2 GB or more shows the most the byte counts hold, never a wrapped figure.
  const auto bytes = [cluster](std::uint16_t clusters) {
    return static_cast<std::int32_t>(
        std::min<std::uint64_t>(clusters * cluster, std::numeric_limits<std::int32_t>::max()));
  };
  return {bytes(c.totalClusters), bytes(c.freeClusters)};
}

}  // namespace quillmark
