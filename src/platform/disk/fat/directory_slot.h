#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "platform/disk/fat/boot_sector.h"
#include "platform/disk/volume.h"

namespace quillmark {

constexpr std::size_t kSlotBytes = 32;

enum class SlotKind {
  End,      // first byte 0x00: no entry follows in this directory
  Skipped,  // deleted, or a piece of a long name
  Entry,
};

struct DirectorySlot {
  SlotKind kind = SlotKind::End;
  VolumeEntry entry;
  std::uint32_t firstCluster = 0;  // 0 for an empty file, and in ".." for the root
};

// One 32-byte directory slot as a DOS directory search sees it.
DirectorySlot DecodeDirectorySlot(std::span<const std::uint8_t> slot, FatType type);

// The 11 name bytes of a slot as DOS shows them: NAME.EXT, trailing blanks dropped, the dot only
// before an extension.
std::string DosName(std::span<const std::uint8_t> nameBytes);

}  // namespace quillmark
