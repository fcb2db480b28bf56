#include "platform/disk/dos.h"

#include <algorithm>

#include "platform/disk/dos_record.h"
#include "platform/disk/dos_wildcard.h"
#include "platform/machine/failure.h"
#include "platform/text/dos_upper.h"

namespace quillmark {
namespace {

// Where find first keeps the search's state in the reserved part of the record, as DOS does:
// the drive, the name pattern in its 11-character form, the attributes, the place of the next
// entry, and which directory is searched.
constexpr std::size_t kDriveAt = 0, kPatternAt = 1, kAttributesAt = 12, kNextAt = 13,
                      kSearchAt = 15;

// Hidden, system, label and directory entries need their bit in the search attributes; a
// search for the label alone finds nothing else.
bool Admits(int searchAttributes, std::uint8_t attributes) {
  if (searchAttributes == kDosVolumeLabel) return (attributes & kDosVolumeLabel) != 0;
  return (attributes & (kDosHidden | kDosSystem | kDosVolumeLabel | kDosDirectory) &
          ~searchAttributes) == 0;
}

void PutWord(std::string& area, std::size_t at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) area[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t GetWord(const std::string& area, std::size_t at, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) {
    value = (value << 8) | static_cast<std::uint8_t>(area[at + i]);
  }
  return value;
}

std::string_view AsciiZ(std::string_view text) {
  return text.substr(0, text.find('\0'));
}

}  // namespace

Dos::Dos(const Drives& drives) : drives_(drives), defaultArea_(128, '\0') {}

const VolumeEntry* Dos::EntryAt(std::uint32_t search, std::size_t index) {
  if (!listing_ || listing_->search != search) {
    const OpenedDrive opened = drives_.Open(searches_[search].drive);
    std::unique_ptr<DirectoryReader> reader =
        opened.volume->OpenDirectory(opened.Names(searches_[search].directory));
    listing_ = Listing{search, opened.volume, std::move(reader), {}};
  }
  Listing& listing = *listing_;
  while (listing.entries.size() <= index && listing.reader) {
    std::optional<VolumeEntry> next = listing.reader->Next();
    if (next) {
      listing.entries.push_back(std::move(*next));
    } else {  // the whole directory is at hand: the disk is let go
      listing.reader.reset();
      listing.volume.reset();
    }
  }
  return index < listing.entries.size() ? &listing.entries[index] : nullptr;
}

SearchAnswer Dos::Deliver(std::string& area, std::size_t from) {
  const std::uint32_t search = GetWord(area, kSearchAt, 4);
  // A record that names no search of ours holds no search state: DOS finds no more files.
  if (search >= searches_.size()) return SearchAnswer::NoMoreFiles;
  const std::string_view pattern(area.data() + kPatternAt, 11);
  const int searchAttributes = static_cast<std::uint8_t>(area[kAttributesAt]);
  try {
    for (std::size_t i = from;; ++i) {
      const VolumeEntry* e = EntryAt(search, i);
      if (!e) return SearchAnswer::NoMoreFiles;
      if (!MatchesWildcardSlot(pattern, e->name) || !Admits(searchAttributes, e->attributes))
        continue;
      PutWord(area, kNextAt, static_cast<std::uint32_t>(i + 1), 2);
      area[kFoundAttributeAt] = static_cast<char>(e->attributes);
      PutWord(area, kFoundTimeAt, e->time, 2);
      PutWord(area, kFoundDateAt, e->date, 2);
      PutWord(area, kFoundSizeAt, e->size, 4);
      const std::string name = e->name.substr(0, 12);
      std::copy(name.begin(), name.end(), area.begin() + kFoundNameAt);
      area[kFoundNameAt + name.size()] = '\0';
      return SearchAnswer::Found;
    }
  } catch (const Failure&) {
    listing_.reset();  // the next search reads the directory afresh
    return SearchAnswer::Unreadable;
  }
}

SearchAnswer Dos::FindFirstFile(std::string_view pattern, int searchAttributes) {
  DosLocation location;
  try {
    location = drives_.Locate(AsciiZ(pattern));
  } catch (const Failure&) {
    return SearchAnswer::Unreadable;
  }
  if (location.path.empty()) return SearchAnswer::NoMoreFiles;
  const std::string mask = DosUpper(location.path.back());
  location.path.pop_back();
  auto known = std::find_if(searches_.begin(), searches_.end(), [&](const Search& s) {
    return s.drive == location.drive && s.directory == location.path;
  });
  if (known == searches_.end()) {
    searches_.push_back({location.drive, location.path});
    known = searches_.end() - 1;
  }
  const auto search = static_cast<std::uint32_t>(known - searches_.begin());
  listing_.reset();  // a new search reads the directory afresh

  std::string& area = *transferArea_;
  if (area.size() < kSearchRecordSize) area.resize(kSearchRecordSize, ' ');
  area[kDriveAt] = location.drive;
  const std::string slot = WildcardSlot(mask);
  std::copy(slot.begin(), slot.end(), area.begin() + kPatternAt);
  area[kAttributesAt] = static_cast<char>(searchAttributes & 0xFF);
  PutWord(area, kSearchAt, search, 4);
  return Deliver(area, 0);
}

SearchAnswer Dos::FindNextFile() {
  std::string& area = *transferArea_;
  if (area.size() < kSearchRecordSize) return SearchAnswer::NoMoreFiles;
  return Deliver(area, GetWord(area, kNextAt, 2));
}

std::optional<std::uint8_t> Dos::GetFileAttributes(std::string_view fileName) {
  try {
    const DosLocation location = drives_.Locate(AsciiZ(fileName));
    if (location.path.empty()) return std::nullopt;
    const OpenedDrive opened = drives_.Open(location.drive);
    if (opened.host) return opened.host->Entry(location.path).attributes;
    VolumePath directory = opened.Names(location.path);
    const std::string name = directory.back();
    directory.pop_back();
    for (const VolumeEntry& e : opened.volume->List(directory)) {
      if (e.name == name && e.name != "." && e.name != ".." && !(e.attributes & kDosVolumeLabel)) {
        return e.attributes;
      }
    }
  } catch (const Failure&) {
  }
  return std::nullopt;
}

VolumeSpace Dos::GetDiskFreeSpace(char letter) {
  return drives_.Open(letter).volume->Space();
}

}  // namespace quillmark
