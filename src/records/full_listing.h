#pragma once
#include <string>
#include <vector>

#include "platform/disk/volume.h"
#include "records/catalogue.h"

namespace quillmark {

// One entry of a disk at any level: the row as a catalogue holds it (its directory the DOS
// path it was listed in, "" for the root), and its path in long names (UTF-8, "/" between
// them), each name the long one where there is one.
struct ListedEntry {
  FileEntry row;
  std::string longPath;
  std::string sha256;  // of its bytes, lowercase hex, where they were hashed
};

// Every entry of a disk, beyond what a label holds: every level of sub-directories, with no
// limit on their number, each directory's entries in disk order and then its sub-directories'
// in turn. A directory that cannot be listed, or lies deeper than DOS paths reach, leaves the
// listing incomplete.
struct FullListing {
  std::vector<ListedEntry> entries;
  bool complete = true;
};

// Lists every level of `volume`. Throws Failure when its root cannot be read.
FullListing ListEveryLevel(Volume& volume);

}  // namespace quillmark
