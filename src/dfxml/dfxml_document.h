#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/disk/digests.h"
#include "platform/disk/fat/fat_file_walk.h"

namespace quillmark {

// A moment as DFXML gives it: "1999-12-31T23:59:58", no zone (FAT keeps local time and not
// which), and how precise it is, in seconds.
struct DfxmlTime {
  std::string when;
  std::string precision;
};

// The figures of a FAT volume that a DFXML volume element carries.
struct DfxmlVolume {
  std::uint64_t offset = 0;  // where it starts on the medium
  std::string type;          // "fat12", "fat16", "fat32"
  std::uint32_t sectorSize = 0;
  std::uint32_t clusterSize = 0;
  std::uint32_t clusterCount = 0;
  std::uint32_t freeClusters = 0;
};

// One file or directory as a DFXML fileobject.
struct DfxmlFile {
  std::string path;  // UTF-8
  bool directory = false;
  bool allocated = true;
  std::uint64_t size = 0;
  std::optional<DfxmlTime> modified, accessed, created;
  std::vector<ByteRun> runs;
  std::uint64_t volumeOffset = 0;  // subtracted from a run's medium offset for fs_offset
  std::optional<Digests> digests;
  std::string error;  // what went wrong reading it; empty when nothing did
};

// A DFXML 1.1 document written to an open descriptor as it is made, through libxml2's
// xmlTextWriter, which escapes what the names hold; a character that XML 1.0 cannot carry at
// all (a control character, a byte that is no UTF-8) is written as U+FFFD. Every operation
// throws Failure 57 when the output cannot be written.
class DfxmlDocument {
 public:
  // Starts the document: the creator (`program`, its version and `commandLine`).
  DfxmlDocument(int fd, const std::string& program, const std::string& commandLine);
  ~DfxmlDocument();
  DfxmlDocument(const DfxmlDocument&) = delete;
  DfxmlDocument& operator=(const DfxmlDocument&) = delete;

  // The image a volume comes from, with its digests where it was hashed; a container's or an
  // archive's decoded sector image has its digests in a decoded_image element of its own.
  void Source(const std::string& imageName, const std::optional<ImageDigests>& digests);
  void StartVolume(const DfxmlVolume& volume);
  void File(const DfxmlFile& file);
  void EndVolume();
  // Ends the document and flushes it.
  void Finish();

 private:
  struct Writer;
  std::unique_ptr<Writer> writer_;
};

// `text` as XML 1.0 may carry it: UTF-8, every character it cannot hold (controls other
// than tab, line feed and carriage return, U+FFFE, U+FFFF) and every byte that is not part of
// a UTF-8 character replaced by U+FFFD.
std::string XmlSafeText(std::string_view text);

}  // namespace quillmark
