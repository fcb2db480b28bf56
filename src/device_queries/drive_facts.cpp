#include "device_queries/drive_facts.h"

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
  const std::uint32_t cluster = std::uint32_t{c.sectorsPerCluster} * c.bytesPerSector;
  return {static_cast<std::int32_t>(c.totalClusters * cluster),
          static_cast<std::int32_t>(c.freeClusters * cluster)};
}

}  // namespace quillmark
