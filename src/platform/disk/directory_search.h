#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/disk/volume.h"

namespace quillmark {

// One directory search, as find first and find next walk it: the entries of one directory
// whose names match a pattern and whose attributes the search admits, in directory order,
// read from the disk only as far as they are asked for. Made by Drives::Search.
class DirectorySearch {
 public:
  // A search that reads `directory` of `volume` (names as the volume wants them) for the
  // entries matching `pattern` ("*.*", "*.CFG", "README.TXT") that `attributes` admits:
  // hidden, system, volume-label and directory entries only when their bits are asked for
  // (the label alone when it is all that is asked for), plain, read-only and archived files
  // always. A directory that cannot be opened gives a search that finds nothing and is not
  // complete.
  DirectorySearch(std::shared_ptr<Volume> volume, const VolumePath& directory,
                  std::string_view pattern, std::uint8_t attributes);
  // A search of a directory that could not be reached at all: nothing, and not complete.
  static DirectorySearch Unreadable();

  // The next match; nothing after the last, or once the directory can no longer be read.
  // At the directory's end the disk is let go.
  std::optional<VolumeEntry> Next();

  // False once the directory could not be read as far as the search went (a damaged disk,
  // a directory the host refuses, a drive or path that is not there); a search that merely
  // found nothing (more) is complete.
  bool Complete() const { return complete_; }

 private:
  DirectorySearch() = default;

  std::shared_ptr<Volume> volume_;
  std::unique_ptr<DirectoryReader> reader_;
  std::string slot_;  // the pattern in its 11-character slot form
  std::uint8_t attributes_ = 0;
  bool complete_ = true;
};

}  // namespace quillmark
