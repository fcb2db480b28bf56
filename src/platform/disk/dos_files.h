#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/disk/drives.h"
#include "platform/machine/host_fd.h"
#include "platform/machine/replaced_file.h"

namespace quillmark {

// A file opened for input: its whole content, read from the front by bytes or lines.
class InputFile {
 public:
  explicit InputFile(std::string bytes) : bytes_(std::move(bytes)) {}

  const std::string& bytes() const { return bytes_; }
  bool AtEnd() const { return position_ >= bytes_.size(); }
  // Throw Failure 62 (input past end of file) when nothing is left.
  char ReadByte();
  // One line without its end: CR LF, a lone CR or a lone LF ends it.
  std::string ReadLine();

 private:
  std::string bytes_;
  std::size_t position_ = 0;
};

// The host call that puts bytes into an open file, with write(2)'s contract: the count
// written, or -1 with errno set. A test hands DosFiles one that fails as a full or broken
// disk does.
using HostWriteCall = std::function<long(int fd, const char* data, std::size_t size)>;

// A file being written. The bytes go to a new file beside the target, which Close puts in
// place in one step (keeping the old file's permissions), so that a write that fails, or a
// file that is never closed, leaves the old file exactly as it was. A target that is not a
// plain file (a device) is written in place.
class OutputFile {
 public:
  // Throws Failure 61 when the disk is full, 57 on an I/O error, 70 when writing is refused.
  void Write(std::string_view bytes);
  // Throws as Write does; after a failure the old file stays and the new bytes are gone.
  void Close();

 private:
  friend class DosFiles;
  OutputFile(ReplacedFile file, HostWriteCall write)
      : file_(std::move(file)), write_(std::move(write)) {}

  ReplacedFile file_;
  HostWriteCall write_;
};

// File input and output on DOS paths over the drives. A file is created with its name as the
// program spells it, or over the existing file whose name matches; only host directories can
// be written.
class DosFiles {
 public:
  // `write` replaces write(2) for every byte written, for tests that need a failing disk.
  explicit DosFiles(const Drives& drives, HostWriteCall write = {});

  // Opens a file for input. Throws Failure 53 when it does not exist, 76 when its directory
  // does not, 71 when the drive is not ready, 75 when the name is a directory.
  InputFile OpenInput(std::string_view dosPath) const;
  // The whole content of a file; fails as OpenInput does.
  std::string ReadWholeFile(std::string_view dosPath) const;

  // Creates (or replaces) a file, through a temporary file beside it that Close renames; the
  // temporary files that saves killed before their end left there are removed first. Throws Failure
  // 76 when its directory does not exist, 71 when the drive is not ready, 70 on a FAT disk (the
  // program writes nothing to a disk it reads) or where the host refuses, 64 for an empty name.
  OutputFile Create(std::string_view dosPath) const;
  // Create, Write and Close in one; on any failure the old file is unchanged.
  void WriteWholeFile(std::string_view dosPath, std::string_view bytes) const;

 private:
  const Drives& drives_;
  HostWriteCall write_;
};

}  // namespace quillmark
