/*
 * Turns the 32-byte slots of a directory into UTF-8 long names, for live entries and for deleted
 * ones. Both readers gather UTF-16 units from the pieces, and the first slot that is no piece of
 * theirs settles the name and clears what was gathered. The live reader places pieces by their
 * number and checks them against the short entry's checksum, falling back on the lower-case bits;
 * the deleted reader has only slot order and agreement among the pieces. Slots must therefore be
 * fed one by one in disk order, and a name fetched before the next entry replaces it.
 */
#include "platform/disk/fat/long_name.h"

#include <algorithm>

#include "platform/disk/dos_record.h"
#include "platform/disk/fat/little_endian.h"
#include "platform/text/cp437.h"

namespace quillmark {
namespace {

constexpr std::uint8_t kLongNameAttributes =
    kDosReadOnly | kDosHidden | kDosSystem | kDosVolumeLabel;
constexpr std::uint8_t kDeleted = 0xE5;
constexpr std::uint8_t kLastPiece = 0x40;
constexpr std::size_t kUnitsPerPiece = 13;
// Windows NT keeps a name that is all lower case in one part or both without pieces, in
// these bits of the byte after the attributes.
constexpr std::uint8_t kLowerBase = 0x08, kLowerExtension = 0x10;
// Where the 13 UTF-16 units of a piece lie: 5 after its place byte, 6 after the checksum,
// 2 after the (empty) cluster word.
constexpr std::size_t kUnitOffsets[kUnitsPerPiece] = {1,  3,  5,  7,  9,  14, 16,
                                                      18, 20, 22, 24, 28, 30};

bool IsPiece(std::span<const std::uint8_t> slot) {
  // All four attribute bits must be set together; the volume label bit alone marks a label, which
  // is no piece.
  return slot[0] != kDeleted && (slot[11] & kDosAttributeBits) == kLongNameAttributes;
}

void AppendUtf8(std::string& text, char32_t point) {
  if (point < 0x80) {
    text += static_cast<char>(point);
  } else if (point < 0x800) {
    text += static_cast<char>(0xC0 | point >> 6);
    text += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    text += static_cast<char>(0xE0 | point >> 12);
    text += static_cast<char>(0x80 | (point >> 6 & 0x3F));
    text += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | point >> 18);
    text += static_cast<char>(0x80 | (point >> 12 & 0x3F));
    text += static_cast<char>(0x80 | (point >> 6 & 0x3F));
    text += static_cast<char>(0x80 | (point & 0x3F));
  }
}

// The units up to the first 0, as UTF-8; a lone half of a surrogate pair shows as U+FFFD.
std::string Utf8Of(const std::vector<char16_t>& units) {
  std::string text;
  for (std::size_t i = 0; i < units.size() && units[i] != 0; ++i) {
    const char16_t unit = units[i];
    const bool high = unit >= 0xD800 && unit < 0xDC00;
    const bool low = unit >= 0xDC00 && unit < 0xE000;
    if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
      // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; the increment of i steps over
      // the low half.
      AppendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (units[++i] - 0xDC00));
    } else {
      AppendUtf8(text, high || low ? 0xFFFD : unit);
    }
  }
  return text;
}

// Drops the space padding in either case, and lowers A-Z only when asked, so other CP437 bytes
// pass unchanged.
std::string Lowered(std::string part, bool lower) {
  while (!part.empty() && part.back() == ' ') part.pop_back();
  if (lower) {
    for (char& c : part) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return part;
}

// The name a short entry shows in lower case, as NT's bits ask; empty when they ask for none.
std::string LowerCaseName(std::span<const std::uint8_t> slot) {
  const std::uint8_t bits = slot[12];
  if ((bits & (kLowerBase | kLowerExtension)) == 0) return "";
  // With both bits set, "README  " and "TXT" give "readme.txt"; with the base bit alone,
  // "readme.TXT".
  const std::string base = Lowered(std::string(slot.begin(), slot.begin() + 8), bits & kLowerBase);
  const std::string extension =
      Lowered(std::string(slot.begin() + 8, slot.begin() + 11), bits & kLowerExtension);
  return Cp437ToUtf8(extension.empty() ? base : base + "." + extension);
}

}  // namespace

std::uint8_t ShortNameChecksum(std::span<const std::uint8_t> nameBytes) {
  std::uint8_t sum = 0;
  for (std::size_t i = 0; i < 11; ++i) {
    // Rotates the sum right by one bit and adds the next byte, modulo 256: 0x41 followed by 0x42
    // gives 0x80 + 0x20 + 0x42 = 0xE2.
    sum = static_cast<std::uint8_t>(((sum & 1) << 7) + (sum >> 1) + nameBytes[i]);
  }
  return sum;
}

void LongNameReader::Restart() {
  units_.clear();
  expected_ = 0;
}

void LongNameReader::Feed(std::span<const std::uint8_t> slot) {
  if (slot[0] == 0 || slot[0] == kDeleted) {
    Restart();
    return;
  }
  if (!IsPiece(slot)) {
    // Pieces count down to place 1, so an expected place of 1 here means that the first piece was
    // the last one taken and none is lacking.
    const bool whole = expected_ == 1 && ShortNameChecksum(slot.first(11)) == checksum_;
    name_ = whole ? Utf8Of(units_) : LowerCaseName(slot);
    Restart();
    return;
  }
  const int place = slot[0] & 0x1F;
  if (slot[0] & kLastPiece) {
    Restart();
    // The last piece comes first and its place tells the size: place 2 makes room for 26 units, of
    // which this piece fills 13 to 25 and the next one 0 to 12.
    units_.assign(place * kUnitsPerPiece, 0xFFFF);
    checksum_ = slot[13];
  } else if (place + 1 != expected_ || slot[13] != checksum_) {
    Restart();
    return;
  }
  if (place == 0 || units_.empty()) return;
  for (std::size_t i = 0; i < kUnitsPerPiece; ++i) {
    units_[(place - 1) * kUnitsPerPiece + i] = static_cast<char16_t>(Word(slot, kUnitOffsets[i]));
  }
  expected_ = place;
}

void DeletedLongNameReader::Feed(std::span<const std::uint8_t> slot) {
  const bool deleted = slot[0] == kDeleted;
  // IsPiece turns down deleted slots, so the attributes are tested here directly.
  if (deleted && (slot[11] & kDosAttributeBits) == kLongNameAttributes) {
    std::vector<char16_t> piece(kUnitsPerPiece);
    for (std::size_t i = 0; i < kUnitsPerPiece; ++i)
      piece[i] = static_cast<char16_t>(Word(slot, kUnitOffsets[i]));
    // Later slots hold earlier parts of the name, hence the insertion at the front.
    units_.insert(units_.begin(), piece.begin(), piece.end());
    if (checksum_ && *checksum_ != slot[13]) agree_ = false;
    checksum_ = slot[13];
    return;
  }
  // Any slot but a deleted piece ends the run, so pieces never carry over to an entry further on.
  name_ = deleted && agree_ && !units_.empty() ? Utf8Of(units_) : "";
  units_.clear();
  checksum_.reset();
  agree_ = true;
}

}  // namespace quillmark
