#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/disk/volume.h"

namespace quillmark {

// The fixity of a run of bytes: its MD5, SHA-1 and SHA-256, each as lowercase hex.
struct Digests {
  std::string md5;
  std::string sha1;
  std::string sha256;
  bool operator==(const Digests&) const = default;
};

// The fixity of an image file: of the file as it is on the host, and, for a copier's
// container or an archive, of the sector image it holds, as the FAT reader reads it.
struct ImageDigests {
  Digests file;
  std::optional<Digests> decoded;  // none for a raw image, which is its own sector image
  bool operator==(const ImageDigests&) const = default;
};

// The fixity of one file of a disk, of the bytes that could be read of it.
struct FileDigests {
  VolumePath path;          // its DOS names from the root, CP437: {"GAMES", "CHESS.EXE"}
  std::string longPath;     // the same in long names, UTF-8, "/" between: "Games/chess.exe"
  std::uint64_t size = 0;   // the size its directory entry (or the host file) gives
  std::uint64_t bytes = 0;  // how many bytes were read and hashed
  Digests digests;
  // The data ends before `size` is reached: its cluster chain is broken (it loops, or leads
  // to a free, bad or out-of-range cluster), or the host file could not be read to its end.
  bool broken = false;
  bool operator==(const FileDigests&) const = default;
};

}  // namespace quillmark
