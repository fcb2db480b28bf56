#include "platform/disk/fat/fat_volume.h"

#include <algorithm>
#include <functional>

#include "platform/disk/dos_record.h"
#include "platform/disk/fat/fat_directory_reader.h"
#include "platform/machine/failure.h"
#include "platform/text/cp437.h"

namespace quillmark {
namespace {

constexpr std::size_t kBootReadBytes = 512;
// How much of a file's data one read takes, where its clusters lie side by side.
constexpr std::uint64_t kDataRunBytes = 256 * 1024;
// Space in the 16-bit cluster counts DOS returns: clusters grow to 32 KB while there are more
// than 65535 of them, as a 2 GB drive reported itself; beyond that both counts are capped.
constexpr std::uint32_t kMaxDosClusters = 65535;
constexpr std::uint32_t kMaxScaledClusterBytes = 32768;

// The boot sector of the volume: sector 0 itself, or that of the first FAT partition when
// sector 0 is a master boot record. Leaves `sectors` reading that volume's sectors.
FatGeometry ReadBootSector(SectorCache& sectors) {
  std::uint64_t base = 0;
  std::vector<std::uint8_t> boot = sectors.ReadBytes(0, kBootReadBytes);
  std::optional<FatGeometry> geometry = ParseBootSector(boot);
  if (!geometry) {
    std::optional<std::uint64_t> partition = FirstFatPartition(boot);
    if (!partition) throw Failure(DosError::DiskMediaError);
    base = *partition;
    boot = sectors.ReadBytes(base, kBootReadBytes);
    geometry = ParseBootSector(boot);
    if (!geometry) throw Failure(DosError::DiskMediaError);
  }
  if (geometry->bytesPerSector > kBootReadBytes) {
    std::vector<std::uint8_t> rest =
        sectors.ReadBytes(base + kBootReadBytes, geometry->bytesPerSector - kBootReadBytes);
    boot.insert(boot.end(), rest.begin(), rest.end());
  }
  sectors.SetVolume(base, geometry->bytesPerSector, boot);
  return *geometry;
}

// DOS matches names without regard to the case of the letters A-Z; other bytes are CP437 and
// match only themselves, whatever the host's locale.
bool SameName(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return UpperCase(x) == UpperCase(y); });
}

// Runs a step of reading a file's data; false when it met damage on the disk (Failure 72: a
// chain that breaks or loops, a cluster past the medium's end), which ends the data there.
bool Undamaged(const std::function<void()>& step) {
  try {
    step();
    return true;
  } catch (const Failure& failure) {
    if (failure.error() != DosError::DiskMediaError) throw;
    return false;
  }
}

}  // namespace

std::unique_ptr<Volume> OpenFatVolume(const std::string& hostPath) {
  return std::make_unique<FatVolume>(OpenSectorFile(hostPath));
}

FatVolume::FatVolume(std::unique_ptr<SectorSource> source)
    : source_(std::move(source)),
      sectors_(*source_),
      geometry_(ReadBootSector(sectors_)),
      fat_(sectors_, geometry_) {}

std::unique_ptr<DirectoryReader> FatVolume::OpenDirectory(const VolumePath& directory) {
  return std::make_unique<FatDirectoryReader>(sectors_, geometry_, fat_,
                                              LocateDirectory(directory, directory.size()));
}

std::string FatVolume::ReadFile(const VolumePath& file) {
  std::string content;
  const FileDataRead read = ReadData(
      file,
      [&](std::span<const std::uint8_t> piece) { content.append(piece.begin(), piece.end()); },
      SectorUse::Kept);
  if (!read.complete) throw Failure(DosError::DiskMediaError);
  return content;
}

FileDataRead FatVolume::ReadFileData(const VolumePath& file, const FileDataSink& sink) {
  return ReadData(file, sink, SectorUse::Passing);
}

FileDataRead FatVolume::ReadData(const VolumePath& file, const FileDataSink& sink, SectorUse use) {
  const DirectorySlot found = FindFile(file);
  const std::uint64_t clusterBytes =
      std::uint64_t{geometry_.sectorsPerCluster} * geometry_.bytesPerSector;
  const std::uint64_t runClusters = std::max<std::uint64_t>(1, kDataRunBytes / clusterBytes);
  std::uint64_t remaining = found.entry.size;
  FileDataRead read{.size = remaining, .complete = false};
  // Hands over the data of the clusters [first, first + count), as much of it as the file
  // still holds.
  const auto hand = [&](std::uint32_t first, std::uint64_t count) {
    // The sectors of the last cluster past the file's end are not read.
    const std::uint64_t sectors = std::min<std::uint64_t>(
        count * geometry_.sectorsPerCluster,
        (remaining + geometry_.bytesPerSector - 1) / geometry_.bytesPerSector);
    const std::uint64_t sector = ClusterSector(geometry_, first);
    const std::vector<std::uint8_t> run = use == SectorUse::Kept
                                              ? sectors_.Sectors(sector, sectors)
                                              : sectors_.Passing(sector, sectors);
    const std::size_t take =
        static_cast<std::size_t>(std::min<std::uint64_t>(remaining, run.size()));
    sink({run.data(), take});
    remaining -= take;
    read.bytes += take;
  };
  if (remaining == 0) return {.size = 0};
  ChainWalk walk(fat_, found.firstCluster);
  std::optional<std::uint32_t> cluster;
  std::optional<std::uint32_t> runStart;
  std::uint64_t runLength = 0;
  while (remaining > runLength * clusterBytes && Undamaged([&] { cluster = walk.Next(); }) &&
         cluster) {
    if (runStart && *cluster == *runStart + runLength && runLength < runClusters) {
      ++runLength;
      continue;
    }
    if (runStart && !Undamaged([&] { hand(*runStart, runLength); })) return read;
    runStart = cluster;
    runLength = 1;
  }
  if (runStart && !Undamaged([&] { hand(*runStart, runLength); })) return read;
  read.complete = remaining == 0;
  return read;
}

VolumeSpace FatVolume::Space() {
  std::uint32_t total = geometry_.clusterCount;
  std::uint32_t free = fat_.FreeClusters();
  std::uint32_t sectorsPerCluster = geometry_.sectorsPerCluster;
  while (total > kMaxDosClusters &&
         sectorsPerCluster * geometry_.bytesPerSector < kMaxScaledClusterBytes) {
    sectorsPerCluster *= 2;
    total /= 2;
    free /= 2;
  }
  return VolumeSpace{
      .sectorsPerCluster = static_cast<std::uint16_t>(sectorsPerCluster),
      .bytesPerSector = static_cast<std::uint16_t>(geometry_.bytesPerSector),
      .freeClusters = static_cast<std::uint16_t>(std::min(free, kMaxDosClusters)),
      .totalClusters = static_cast<std::uint16_t>(std::min(total, kMaxDosClusters)),
  };
}

// The entry of an existing file. Throws Failure 53 when there is none, 75 for the root or a
// directory, 76 when a directory on the way is missing.
DirectorySlot FatVolume::FindFile(const VolumePath& file) {
  if (file.empty()) throw Failure(DosError::PathFileAccessError);  // the root is no file
  std::optional<DirectorySlot> found = Find(LocateDirectory(file, file.size() - 1), file.back());
  if (!found) throw Failure(DosError::FileNotFound);
  if (found->entry.attributes & kDosDirectory) throw Failure(DosError::PathFileAccessError);
  return *found;
}

// The entry of `name` in a directory; volume labels are no files or directories to find.
std::optional<DirectorySlot> FatVolume::Find(std::uint32_t directoryCluster,
                                             const std::string& name) {
  FatDirectoryReader reader(sectors_, geometry_, fat_, directoryCluster);
  while (std::optional<DirectorySlot> slot = reader.NextSlot()) {
    if (!(slot->entry.attributes & kDosVolumeLabel) && SameName(slot->entry.name, name))
      return slot;
  }
  return std::nullopt;
}

// The first cluster of the directory named by the first `depth` components of `path` (0 for
// the root). Throws Failure 76 when one of them is missing or no directory.
std::uint32_t FatVolume::LocateDirectory(const VolumePath& path, std::size_t depth) {
  std::uint32_t cluster = 0;
  for (std::size_t i = 0; i < depth; ++i) {
    std::optional<DirectorySlot> found = Find(cluster, path[i]);
    if (!found || !(found->entry.attributes & kDosDirectory)) throw Failure(DosError::PathNotFound);
    cluster = found->firstCluster;
  }
  return cluster;
}

}  // namespace quillmark
