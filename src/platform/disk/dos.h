#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk/drives.h"
#include "platform/disk/volume.h"

namespace quillmark {

// What find first and find next answer, as DOS's carry flag and its error code tell it.
enum class SearchAnswer {
  Found,        // the entry is in the transfer area
  NoMoreFiles,  // nothing (more) matches: the normal end of a search
  Unreadable,   // the directory could not be read: a damaged disk, a directory the host
                // refuses, a drive or path that is not there
};

// DOS's own services over the drives, as the program calls them: the disk transfer area,
// find first and find next, get file attributes, get disk free space and the current drive.
// Text handed over is DOS text: CP437 bytes, ended by the string's end or by a NUL byte.
class Dos {
 public:
  explicit Dos(const Drives& drives);
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;

  // The current drive's letter (function 19h gives it as 0 for A).
  char CurrentDrive() const { return drives_.CurrentDrive(); }
  const Drives& drives() const { return drives_; }

  // The disk transfer area (functions 2Fh and 1Ah): the buffer that find first and find next
  // fill. Until it is set it is DOS's own default buffer.
  std::string* TransferArea() const { return transferArea_; }
  void SetTransferArea(std::string* area) { transferArea_ = area; }

  // Find first (4Eh): fills the transfer area with the first entry that matches the pattern
  // (a path whose last component may hold * and ?) and that `searchAttributes` admits:
  // hidden, system, volume-label and directory entries only when their bits are asked for,
  // plain, read-only and archived files always. The first 21 bytes keep the search's state
  // for FindNextFile. Answers NoMoreFiles when nothing matches, Unreadable when the path,
  // the drive or the disk cannot be read.
  SearchAnswer FindFirstFile(std::string_view pattern, int searchAttributes);
  // Find next (4Fh): the next entry of the search whose state the transfer area holds;
  // NoMoreFiles when there are no more, Unreadable when the directory can no longer be read.
  SearchAnswer FindNextFile();

  // Get file attributes (4300h): the attribute byte of a file or directory, nothing when DOS
  // cannot read it (no such file, no such path, drive not ready, the root itself).
  std::optional<std::uint8_t> GetFileAttributes(std::string_view fileName);

  // Get disk free space (36h) of drive `letter`. Throws Failure 71 when the drive is not
  // ready.
  VolumeSpace GetDiskFreeSpace(char letter);

 private:
  struct Search {
    char drive;
    VolumePath directory;
  };
  // The directory of the search at hand, read only as far as the searches have asked for.
  struct Listing {
    std::uint32_t search = 0;
    // The reader and its volume, kept open for it; both null once the directory's end is
    // reached.
    std::shared_ptr<Volume> volume;
    std::unique_ptr<DirectoryReader> reader;
    std::vector<VolumeEntry> entries;  // those read so far
  };
  SearchAnswer Deliver(std::string& area, std::size_t from);
  // Entry `index` of a search's directory, the directory opened afresh when another search's
  // is at hand; null past its end. Throws Failure when the directory cannot be read.
  const VolumeEntry* EntryAt(std::uint32_t search, std::size_t index);

  const Drives& drives_;
  std::string defaultArea_;
  std::string* transferArea_ = &defaultArea_;
  std::vector<Search> searches_;  // the directories searched, numbered by their place here
  std::optional<Listing> listing_;
};

}  // namespace quillmark
