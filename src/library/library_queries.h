#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "library/disk_library.h"
#include "records/catalogue.h"

namespace quillmark {

// What the library holds, read back for quillmark-library. Texts come back as the library
// holds them (UTF-8), but in a RecordedRead's catalogue, which holds CP437 as every catalogue
// does. Each throws LibraryFault where the file cannot be read.

struct DiskSummary {
  std::int64_t id = 0;
  std::string volume;
  std::optional<std::uint32_t> serial;
  std::int64_t entries = 0;  // in its newest read
  std::int64_t reads = 0;
  std::string lastRead;  // when, as LibraryTimestamp writes it
};

// Every disk, the one read last first.
std::vector<DiskSummary> ListDisks(Database& database);

// The disks DISK names: its id as `list` shows it, its serial number ("1234-ABCD" or
// "1234ABCD", any case), or its volume name (any case). Several disks may share a name.
std::vector<std::int64_t> FindDisks(Database& database, const std::string& disk);

struct RecordedRead {
  std::int64_t id = 0;
  std::int64_t diskId = 0;
  ReadSource source;
  Catalogue catalogue;
};

// The newest read of a disk, its rows and comments as they were last accepted.
RecordedRead NewestRead(Database& database, std::int64_t diskId);

struct SearchHit {
  std::int64_t diskId = 0;
  std::string volume;
  std::string name;       // the file's name, or empty for a disk comment line
  std::string text;       // the file's comment, or the disk comment line
  std::string directory;  // the file's directory, "" in the root or for a disk comment line
};

// The newest reads' rows and comments that PATTERN finds: a pattern with * or ? is a DOS
// wildcard over file names (README.*, *.TXT); any other is words, every one of which a name,
// a file comment or a disk comment line must hold (a word matches the start of a word).
std::vector<SearchHit> Search(Database& database, const std::string& pattern);

// Removes a disk and every read of it.
void ForgetDisk(Database& database, std::int64_t diskId);

// A serial number as DOS shows it: "1234-ABCD".
std::string SerialText(std::uint32_t serial);

}  // namespace quillmark
