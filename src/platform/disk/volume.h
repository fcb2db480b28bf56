#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quillmark {

// One directory entry as a DOS directory search reports it.
struct VolumeEntry {
  std::string name;  // 8.3 form with the dot, CP437, unpadded: "README.TXT", "SUBDIR", "."
  std::uint8_t attributes = 0;
  std::uint16_t time = 0;  // DOS packed time and date words
  std::uint16_t date = 0;
  std::uint32_t size = 0;
};

// A directory entry with the long name it has beside its short one.
struct NamedEntry {
  VolumeEntry entry;
  std::string longName;
};

// Capacity and free space in the 16-bit counts DOS returns, and in bytes as the program
// measures a disk: 32-bit signed figures of the counts taken unsigned, so that a disk of
// more than 32767 clusters still measures positive.
struct VolumeSpace {
  std::uint16_t sectorsPerCluster = 0;
  std::uint16_t bytesPerSector = 0;
  std::uint16_t freeClusters = 0;
  std::uint16_t totalClusters = 0;

  std::int32_t TotalBytes() const { return InBytes(totalClusters); }
  std::int32_t FreeBytes() const { return InBytes(freeClusters); }

 private:
  std::int32_t InBytes(std::uint16_t clusters) const {
    return static_cast<std::int32_t>(std::uint32_t{clusters} * sectorsPerCluster * bytesPerSector);
  }
};

// What a read of a file's data gave: how many bytes, and whether they are the whole file.
struct FileDataRead {
  std::uint64_t size = 0;   // what the file's entry says it holds
  std::uint64_t bytes = 0;  // what was read of it
  bool complete = true;
};

// Takes a file's data in pieces, in order.
using FileDataSink = std::function<void(std::span<const std::uint8_t>)>;

// A DOS path below a volume's root, as its directory names in upper case ({} is the root).
using VolumePath = std::vector<std::string>;

// The entries of one directory, read as they are asked for: a FAT directory's sectors and a
// host entry's file status are read only for the entries taken, so that a search that stops
// early reads no more of the disk. It reads from the volume it came from, which must outlive it.
class DirectoryReader {
 public:
  virtual ~DirectoryReader() = default;

  // The next entry in directory order, nothing after the last. Throws Failure 72 when the disk
  // is damaged.
  virtual std::optional<VolumeEntry> Next() = 0;
};

// What a drive letter holds, seen the way DOS sees a disk: a host directory or a FAT volume.
class Volume {
 public:
  virtual ~Volume() = default;

  // The entries of a directory in directory order, "." and ".." first in a sub-directory.
  // Throws Failure 76 when the directory does not exist, 72 when the disk is damaged.
  virtual std::unique_ptr<DirectoryReader> OpenDirectory(const VolumePath& directory) = 0;

  // Every entry of a directory, as OpenDirectory reads them; fails as it and its reader do.
  std::vector<VolumeEntry> List(const VolumePath& directory) {
    std::vector<VolumeEntry> entries;
    const std::unique_ptr<DirectoryReader> reader = OpenDirectory(directory);
    while (std::optional<VolumeEntry> entry = reader->Next()) entries.push_back(std::move(*entry));
    return entries;
  }

  // The whole content of a file. Throws Failure 53 when it does not exist.
  virtual std::string ReadFile(const VolumePath& file) = 0;

  // The content of a file handed to `sink` in pieces, in order, never held whole. Where the
  // data ends early (a FAT chain that breaks or loops, a host file that shrinks), what could
  // be read is handed over and the read is not complete. Throws as ReadFile does, except for
  // such an early end.
  virtual FileDataRead ReadFileData(const VolumePath& file, const FileDataSink& sink) {
    const std::string content = ReadFile(file);
    sink({reinterpret_cast<const std::uint8_t*>(content.data()), content.size()});
    return {content.size(), content.size(), true};
  }

  virtual VolumeSpace Space() = 0;

  // Every entry of a directory as List gives it, each with its long name in UTF-8: the VFAT
  // long name on a FAT disk, the host's own name in a host directory; empty for an entry whose
  // short name is all it has. Throws as List does.
  virtual std::vector<NamedEntry> ListNamed(const VolumePath& directory) {
    std::vector<NamedEntry> named;
    for (VolumeEntry& entry : List(directory)) named.push_back({std::move(entry), {}});
    return named;
  }

  // The serial number the volume was given when it was formatted; none for a host directory
  // or a disk formatted before DOS 4.
  virtual std::optional<std::uint32_t> Serial() { return std::nullopt; }
};

}  // namespace quillmark
