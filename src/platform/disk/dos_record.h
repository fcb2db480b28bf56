#pragma once
#include <cstddef>
#include <cstdint>

namespace quillmark {

// The attribute bits of a DOS directory entry, in the order of their letters R H S V D A.
constexpr std::uint8_t kDosReadOnly = 0x01;
constexpr std::uint8_t kDosHidden = 0x02;
constexpr std::uint8_t kDosSystem = 0x04;
constexpr std::uint8_t kDosVolumeLabel = 0x08;
constexpr std::uint8_t kDosDirectory = 0x10;
constexpr std::uint8_t kDosArchive = 0x20;
constexpr std::uint8_t kDosAttributeBits = 0x3F;  // all six; the top two bits mean nothing

// An attribute byte as the set of those bits.
struct DosAttributes {
  std::uint8_t bits = 0;

  constexpr bool Has(std::uint8_t bit) const { return (bits & bit) != 0; }
  friend constexpr bool operator==(DosAttributes, DosAttributes) = default;
};

// The 43-byte record DOS fills during a directory search: 21 bytes of DOS's own search
// state, then the entry found: its attribute byte, time word, date word, size and NUL-ended
// name. Words are little-endian.
constexpr std::size_t kSearchRecordSize = 43;
constexpr std::size_t kFoundAttributeAt = 21;
constexpr std::size_t kFoundTimeAt = 22;
constexpr std::size_t kFoundDateAt = 24;
constexpr std::size_t kFoundSizeAt = 26;  // four bytes
constexpr std::size_t kFoundNameAt = 30;  // at most 12 characters and the NUL

}  // namespace quillmark
