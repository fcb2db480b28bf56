#pragma once
#include <cstddef>
#include <memory>
#include <span>
#include <string>

#include "platform/disk/fat/sector_source.h"

namespace quillmark {

// The one file inside a zip or gzip archive, unpacked as it is read, never onto the disk and
// never whole: only what each Read asks for is held. Every refusal is Failure 72 with its
// reason in words for the command line; reads of the archive throw as SectorSource::ReadAt
// does.
class ArchiveMember {
 public:
  // Opens the archive whose bytes `archive` holds (and keeps) at its first file. Throws when
  // the archive is damaged, holds no file (only folders, or nothing), or its first file is
  // encrypted or says it is larger than the largest disk read (kLargestImageBytes).
  explicit ArchiveMember(SectorSource& archive);
  ~ArchiveMember();

  // The file's name in the archive; empty where the archive names none (gzip).
  const std::string& name() const;
  // Fills the start of `buffer` with the file's next bytes and returns how many (0 at its
  // end). Throws when the archive is damaged, or the file grows past the largest disk read,
  // whatever its header claimed: a zip bomb stops there.
  std::size_t Read(std::span<char> buffer);
  // Reads on after the file's last byte. Throws when the archive holds further files (naming
  // them: which of several images to read is the user's to say), or when the CRC at the end of
  // a gzip file does not match what was unpacked.
  void Finish();

 private:
  struct Reader;
  std::unique_ptr<Reader> reader_;
};

}  // namespace quillmark
