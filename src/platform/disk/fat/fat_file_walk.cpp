/*
 * Lists the files and directories of a FAT volume, deleted ones included, with the places of their
 * data on the medium, and reads that data back. WalkFiles starts WalkDirectory at the root; it
 * builds a FatFile from each slot that holds a real entry, taking the runs of live ones from
 * ChainRuns, and calls itself for the directories below. ReadRuns later takes such a FatFile and
 * passes its runs to a sink. Media errors mostly mark a result as incomplete, while other failures
 * are thrown on.
 */
#include "platform/disk/fat/fat_file_walk.h"

#include <array>
#include <limits>

#include "platform/disk/dos_record.h"
#include "platform/disk/every_level.h"
#include "platform/disk/fat/fat_directory_reader.h"
#include "platform/disk/fat/fat_volume.h"
#include "platform/disk/fat/little_endian.h"
#include "platform/disk/fat/long_name.h"
#include "platform/machine/failure.h"
#include "platform/text/cp437.h"

namespace quillmark {
namespace {

constexpr std::uint8_t kDeletedMark = 0xE5;
// A deleted name has lost its first byte; forensic listings show it as "_".
constexpr std::uint8_t kLostByte = '_';
constexpr std::uint8_t kLongNamePiece = kDosReadOnly | kDosHidden | kDosSystem | kDosVolumeLabel;
// A directory's data is its whole chain, however long.
constexpr std::uint64_t kWholeChain = std::numeric_limits<std::uint64_t>::max();

bool IsLongNamePiece(std::span<const std::uint8_t> slot) {
  return (slot[11] & kDosAttributeBits) == kLongNamePiece;
}

}  // namespace

// The runs of the chain from `first`, as far as `length` bytes reach (the whole chain for
// kWholeChain). `broken` says the chain ended or broke first.
std::vector<ByteRun> FatVolume::ChainRuns(std::uint32_t first, std::uint64_t length, bool& broken) {
  std::vector<ByteRun> runs;
  const std::uint64_t clusterBytes =
      std::uint64_t{geometry_.sectorsPerCluster} * geometry_.bytesPerSector;
  std::uint64_t covered = 0;
  broken = false;
  // An empty file has first cluster 0, which ChainWalk would reject as damage, so the chain is not
  // touched.
  if (length == 0) return runs;
  try {
    ChainWalk walk(fat_, first);
    while (covered < length) {
      const std::optional<std::uint32_t> cluster = walk.Next();
      if (!cluster) break;
      const std::uint64_t at =
          sectors_.base() + ClusterSector(geometry_, *cluster) * geometry_.bytesPerSector;
      const std::uint64_t take = std::min(clusterBytes, length - covered);
      // Neighbouring clusters grow one run. With 1024-byte clusters, 2500 bytes on the chain 5, 6,
      // 9 give a run of 2048 bytes at cluster 5 and one of 452 at cluster 9.
      if (!runs.empty() && runs.back().mediumOffset + runs.back().length == at) {
        runs.back().length += take;
      } else {
        runs.push_back({covered, at, take});
      }
      covered += take;
    }
  } catch (const Failure& failure) {
    if (failure.error() != DosError::DiskMediaError) throw;
    broken = true;
  }
  // A chain may end properly and still be too short for the size in the entry. kWholeChain is
  // never reached, so it is left out of this test.
  if (length != kWholeChain && covered < length) broken = true;
  return runs;
}

void FatVolume::WalkFiles(const std::function<void(const FatFile&)>& visit) {
  // Indexed by cluster number, which runs from 2 to clusterCount + 1. The FAT32 root is marked at
  // once, so that no entry leading back to it lists it again.
  std::vector<bool> walked(std::size_t{geometry_.clusterCount} + 2);
  if (geometry_.rootCluster < walked.size()) walked[geometry_.rootCluster] = true;
  WalkDirectory(0, "", 0, walked, visit);
}

void FatVolume::WalkDirectory(std::uint32_t cluster, const std::string& path, std::size_t depth,
                              std::vector<bool>& walked,
                              const std::function<void(const FatFile&)>& visit) {
  const std::uint64_t clusterBytes =
      std::uint64_t{geometry_.sectorsPerCluster} * geometry_.bytesPerSector;
  FatDirectoryReader reader(sectors_, geometry_, fat_, cluster);
  LongNameReader names;
  DeletedLongNameReader deletedNames;
  std::vector<std::pair<std::uint32_t, std::string>> below;
  // The work is done in this callback because NextSlot passes over deleted slots. Both name
  // readers must get each slot before any return below, as a long name's pieces come ahead of its
  // entry.
  reader.SeeEverySlot([&](std::span<const std::uint8_t> slot) {
    names.Feed(slot);
    deletedNames.Feed(slot);
    if (slot[0] == 0 || IsLongNamePiece(slot)) return;
    FatFile file;
    file.deleted = slot[0] == kDeletedMark;
    std::array<std::uint8_t, kSlotBytes> named{};
    std::copy(slot.begin(), slot.begin() + kSlotBytes, named.begin());
    // With the deleted mark left in place DecodeDirectorySlot would skip the slot; REPORT.TXT
    // comes out as _EPORT.TXT.
    if (file.deleted) named[0] = kLostByte;
    file.slot = DecodeDirectorySlot(named, geometry_.type);
    const VolumeEntry& entry = file.slot.entry;
    if (file.slot.kind != SlotKind::Entry || (entry.attributes & kDosVolumeLabel) ||
        entry.name == "." || entry.name == "..") {
      return;
    }
    const std::string& longName = file.deleted ? deletedNames.name() : names.name();
    const std::string name = longName.empty() ? Cp437ToUtf8(entry.name) : longName;
    file.path = path.empty() ? name : path + "/" + name;
    file.createdTenMs = slot[13];
    file.createdTime = Word(slot, 14);
    file.createdDate = Word(slot, 16);
    file.accessedDate = Word(slot, 18);
    const std::uint32_t first = file.slot.firstCluster;
    const bool directory = entry.attributes & kDosDirectory;
    if (file.deleted) {
      // Its chain is gone: a deleted file's data is taken as lying side by side from its first
      // cluster, as far as the data area reaches. A deleted directory's is not looked for.
      const std::uint64_t length = directory ? 0 : entry.size;
      const bool inside = first >= 2 && first <= geometry_.clusterCount + 1;
      // With 100 clusters the last is 101, so a file starting at 100 has room for two: of 3000
      // bytes in 1024-byte clusters, 2048 are kept and the file is broken.
      const std::uint64_t room =
          inside ? std::uint64_t{geometry_.clusterCount + 2 - first} * clusterBytes : 0;
      file.length = length;
      if (length > 0 && inside) {
        file.runs.push_back(
            {0, sectors_.base() + ClusterSector(geometry_, first) * geometry_.bytesPerSector,
             std::min(length, room)});
      }
      file.broken = room < length;
    } else {
      file.runs = ChainRuns(first, directory ? kWholeChain : entry.size, file.broken);
      file.length = entry.size;
      if (directory) {
        file.length = 0;
        for (const ByteRun& run : file.runs) file.length += run.length;
      }
    }
    visit(file);
    if (directory && !file.deleted) below.emplace_back(first, file.path);
  });
  try {
    while (reader.NextSlot()) {
    }
  } catch (const Failure& failure) {
    // Below the root, a damaged directory keeps the entries already visited, and the directories
    // found in it are still walked.
    if (failure.error() != DosError::DiskMediaError || depth == 0) throw;
  }
  for (const auto& [first, directoryPath] : below) {
    // The root is depth 0, so depth 31 is the last one walked. The range tests must come before
    // walked[first], which stops loops and lists a directory named by two entries once.
    if (depth + 1 >= kDeepestLevel || first < 2 || first >= walked.size() || walked[first])
      continue;
    walked[first] = true;
    try {
      WalkDirectory(first, directoryPath, depth + 1, walked, visit);
    } catch (const Failure& failure) {
      if (failure.error() != DosError::DiskMediaError) throw;
    }
  }
}

FileDataRead FatVolume::ReadRuns(const FatFile& file, const FileDataSink& sink) {
  FileDataRead read{.size = file.length, .complete = !file.broken};
  const std::uint64_t sectorBytes = geometry_.bytesPerSector;
  try {
    for (const ByteRun& run : file.runs) {
      // Passing counts sectors from the volume's start, so base() is taken off. It reads whole
      // sectors: a run of 700 bytes takes two of 512, and the sink gets just the 700. The buffer
      // lasts only for that call of the sink.
      const std::vector<std::uint8_t> bytes =
          sectors_.Passing((run.mediumOffset - sectors_.base()) / sectorBytes,
                           (run.length + sectorBytes - 1) / sectorBytes);
      sink({bytes.data(), static_cast<std::size_t>(run.length)});
      read.bytes += run.length;
    }
  } catch (const Failure& failure) {
    if (failure.error() != DosError::DiskMediaError) throw;
    read.complete = false;
  }
  return read;
}

}  // namespace quillmark
