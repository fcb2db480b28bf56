#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace quillmark {

// Little-endian fields of on-disk structures; the caller has checked that they lie inside.
inline std::uint16_t Word(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

inline std::uint32_t DoubleWord(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return Word(bytes, offset) | std::uint32_t{Word(bytes, offset + 2)} << 16;
}

}  // namespace quillmark
