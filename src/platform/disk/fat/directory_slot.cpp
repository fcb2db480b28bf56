#include "platform/disk/fat/directory_slot.h"

#include "platform/disk/dos_record.h"
#include "platform/disk/fat/little_endian.h"

namespace quillmark {
namespace {

constexpr std::uint8_t kDeleted = 0xE5;
constexpr std::uint8_t kStandsForE5 = 0x05;  // a name that really starts with 0xE5
// A piece of a long name carries an attribute byte no real entry has.
constexpr std::uint8_t kLongName = kDosReadOnly | kDosHidden | kDosSystem | kDosVolumeLabel;

std::string Trimmed(std::span<const std::uint8_t> bytes) {
  std::size_t length = bytes.size();
  while (length > 0 && bytes[length - 1] == ' ') --length;
  return std::string(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
}

}  // namespace

std::string DosName(std::span<const std::uint8_t> nameBytes) {
  std::string name = Trimmed(nameBytes.first(8));
  std::string extension = Trimmed(nameBytes.subspan(8, 3));
  if (!name.empty() && static_cast<std::uint8_t>(name[0]) == kStandsForE5) {
    name[0] = static_cast<char>(kDeleted);
  }
  return extension.empty() ? name : name + "." + extension;
}

DirectorySlot DecodeDirectorySlot(std::span<const std::uint8_t> slot, FatType type) {
  DirectorySlot decoded;
  if (slot[0] == 0x00) return decoded;
  std::uint8_t attributes = slot[11];
  if (slot[0] == kDeleted || (attributes & kDosAttributeBits) == kLongName) {
    decoded.kind = SlotKind::Skipped;
    return decoded;
  }
  decoded.kind = SlotKind::Entry;
  decoded.entry.name = DosName(slot.first(11));
  decoded.entry.attributes = attributes;
  decoded.entry.time = Word(slot, 22);
  decoded.entry.date = Word(slot, 24);
  decoded.entry.size = DoubleWord(slot, 28);
  // Only FAT32 keeps the high half of the cluster number there; older systems left other
  // data in those two bytes.
  std::uint32_t high = type == FatType::Fat32 ? Word(slot, 20) : 0;
  decoded.firstCluster = (high << 16 | Word(slot, 26)) & 0x0FFFFFFF;
  return decoded;
}

}  // namespace quillmark
