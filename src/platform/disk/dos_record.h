#pragma once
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

}  // namespace quillmark
