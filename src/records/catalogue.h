#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace quillmark {

// One catalogue row, every field display text of fixed width.
struct FileEntry {
  std::string name;        // 12: 8.3 name with the dot, padded with blanks
  std::string date;        // 10: " 1-05-1992"; blanks for directories and the label
  std::string time;        // 10: " 1:05:08pm"
  std::string sizeText;    // 7: right-aligned bytes, "  <DIR>", "  <VOL>"
  std::string attributes;  // 6: RHSVDA letters, "_" for a clear bit
  std::string comment;     // 0-38

  bool IsDirectory() const { return attributes.size() == 6 && attributes[4] == 'D'; }
  bool IsVolumeLabel() const { return attributes.size() == 6 && attributes[3] == 'V'; }
  friend bool operator==(const FileEntry&, const FileEntry&) = default;
};

// Facts about the last disk read, and the five disk comment lines.
struct DiskInfo {
  std::string volume;           // at most 12
  std::string readDate;         // "12/20/2026"
  std::int32_t totalBytes = 0;  // 0 until a disk has been read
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

  FileEntry& row(int number) { return entries[number - 1]; }
  const FileEntry& row(int number) const { return entries[number - 1]; }
};

}  // namespace quillmark
