#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/disk/dos_record.h"
#include "platform/disk/volume.h"
#include "platform/machine/machine.h"

namespace quillmark {

// One catalogue row: the entry as DOS reported it, and the comment the user gave it. Its
// texts on a screen or a label come from records/entry_texts.h.
struct FileEntry {
  std::string name;  // 12: 8.3 name with the dot, padded with blanks; empty in an empty row
  std::optional<std::uint16_t> date;  // the DOS date word; none for a catalogued directory or label
  std::uint16_t time = 0;             // the DOS time word
  std::uint32_t size = 0;             // bytes, counted unsigned as DOS counts them
  DosAttributes attributes;
  std::string comment;  // 0-38
  // The directory it was listed in, shown nowhere on a screen or a label: "" for the root,
  // GAMES or GAMES\SAVES below it.
  std::string directory;

  bool IsDirectory() const { return attributes.Has(kDosDirectory); }
  bool IsVolumeLabel() const { return attributes.Has(kDosVolumeLabel); }
  friend bool operator==(const FileEntry&, const FileEntry&) = default;
};

// A directory entry as a catalogue row: the name blank-padded to 12, the date, time, size and
// attributes as listed, no comment and no directory.
FileEntry ListedRow(const VolumeEntry& entry);

// A directory's path as a row keeps it: "" for the root, GAMES or GAMES\SAVES below it.
std::string DirectoryText(const VolumePath& directory);

// Facts about the last disk read, and the five disk comment lines.
struct DiskInfo {
  std::string volume;                    // at most 12
  std::optional<CalendarDate> readDate;  // none until a disk has been read
  std::int32_t totalBytes = 0;
  std::int32_t freeBytes = 0;
  int filesRead = 0;
  std::array<std::string, 5> diskComments;  // lines 1-5 at [0]-[4]
};

// The catalogue of the last read disk: rows 1..count hold entries (entries[0] is row 1),
// every later row is empty, and the last row is always empty.
struct Catalogue {
  static constexpr int kMaxEntries = 254;
  std::array<FileEntry, kMaxEntries + 1> entries;
  int count = 0;
  DiskInfo disk;
  // False when a directory of the disk could not be listed: its entries are missing.
  bool complete = true;

  FileEntry& row(int number) { return entries[number - 1]; }
  const FileEntry& row(int number) const { return entries[number - 1]; }
};

}  // namespace quillmark
