#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/disk/volume.h"
#include "platform/machine/host_fd.h"

namespace quillmark {

// The attribute byte of a host directory entry: D for a directory, R when the owner may not
// write it, H, S and A from the user.DOSATTRIB extended attribute when there is one
// (`dosAttrib`), otherwise A for a file and H for a name that starts with ".".
std::uint8_t HostAttributes(bool directory, bool ownerWritable, std::string_view hostName,
                            std::optional<std::uint8_t> dosAttrib);

// The DOS attribute bits a user.DOSATTRIB value holds: the "0x22" text that Wine and older
// Samba store, or Samba's binary record (its version word twice, then the attributes as a
// 32-bit little-endian value). Nothing for a value of neither form.
std::optional<std::uint8_t> ParseDosAttrib(std::string_view value);

// Capacity and free space in the counts DOS gives: 512-byte sectors, the sectors per cluster
// doubled (up to 64) while the total passes 65535 clusters, then both counts capped at
// 65535, so that neither figure reaches 2^31 bytes.
VolumeSpace DosClusterCounts(std::uint64_t totalBytes, std::uint64_t freeBytes);

// A host directory seen as a DOS disk. Paths are matched one component at a time: the
// host name as the program spells it first, then the first host name (in sorted order) that
// is the same in DOS upper case, then the first whose short name it is. Entries come in
// sorted order of their host names with deterministic short names (see ShortNames); on a
// mounted vfat file system in directory order, with the real short names and attributes.
// A symbolic link is followed where it leads to a file or directory inside the mapped
// directory without leading back up the way it came; any other link is listed as the link
// itself, a file that cannot be entered (a link to nothing is not listed).
class HostVolume : public Volume {
 public:
  explicit HostVolume(std::string rootDirectory);

  // Throws Failure 76 when the directory does not exist.
  std::unique_ptr<DirectoryReader> OpenDirectory(const VolumePath& directory) override;
  // A file is read as its listing shows it: a link that is not followed is never read through
  // (Failure 70), and what is not listed, a FIFO, a socket or a device, is not there (53).
  // Throws Failure 53 when the file does not exist, 75 for a directory, 76 when a directory
  // on its way does not exist.
  std::string ReadFile(const VolumePath& file) override;
  // Reads as ReadFile does; a file that ends before the size it had when it was opened is
  // not complete.
  FileDataRead ReadFileData(const VolumePath& file, const FileDataSink& sink) override;
  VolumeSpace Space() override;
  // The host's own names, read in the same pass as the entries.
  std::vector<NamedEntry> ListNamed(const VolumePath& directory) override;

  // The host path of an existing file or directory. Throws Failure 53 when the last component
  // does not exist, 76 when a directory before it does not.
  std::string HostPath(const VolumePath& path) const;
  // Where a file of this DOS name is written: over the existing entry that matches, or under
  // the name as the program spells it. Throws Failure 76 when its directory does not exist,
  // 64 for an empty name.
  std::string HostPathForCreate(const VolumePath& path) const;
  // The directory entry of an existing file or directory, as List shows it. Throws Failure
  // 53 or 76 as HostPath does; the root has no entry (53).
  VolumeEntry Entry(const VolumePath& path) const;

 private:
  // A host directory reached from the root, with the real paths of the directories on the
  // way (the root first, the directory itself last).
  struct HostDirectory {
    std::string host;
    std::vector<std::string> walked;
  };
  // Throws Failure 76 when a directory on the way does not exist, or is a link that is not
  // followed.
  HostDirectory Walk(const VolumePath& path, std::size_t components) const;
  // The open file `file`, read as ReadFile says, and its status.
  HostFd OpenListedFile(const VolumePath& file, struct stat& status) const;
  std::string ResolveDirectory(const VolumePath& path, std::size_t components) const;

  std::string root_;
};

}  // namespace quillmark
