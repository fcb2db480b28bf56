/*
 * Feeds hand-made directory slots to DecodeDirectorySlot and checks the result. One test runs a
 * table of names and attribute bytes and looks at the kind and the shown name; the other fills in
 * the numeric fields and reads the same bytes once as FAT16 and once as FAT32. No disk image is
 * involved: Slot builds each input from zeroes, so a field that a case doesn't set is zero.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/disk/fat/directory_slot.h"

namespace quillmark {
namespace {

// The reference to an array of 12 takes only literals of exactly eleven characters plus the
// terminator, so a name with too few blanks doesn't compile.
std::array<std::uint8_t, kSlotBytes> Slot(const char (&name11)[12], std::uint8_t attributes) {
  std::array<std::uint8_t, kSlotBytes> slot{};
  for (int i = 0; i < 11; ++i) slot[i] = static_cast<std::uint8_t>(name11[i]);
  slot[11] = attributes;
  return slot;
}

// Names that begin with an escape are written as two literals because B and C are hex digits:
// "\x05BC" would be read as one long escape.
TEST(DecodeDirectorySlot, NamesAndKindsAsDosShowsThem) {
  const struct {
    const char* name;
    std::array<std::uint8_t, kSlotBytes> slot;
    SlotKind kind;
    const char* shown;
  } kCases[] = {
      {"name and extension", Slot("README  TXT", 0x20), SlotKind::Entry, "README.TXT"},
      {"no extension, no dot", Slot("SUBDIR     ", 0x10), SlotKind::Entry, "SUBDIR"},
      {"a full 8.3 name", Slot("ABCDEFGHIJK", 0x00), SlotKind::Entry, "ABCDEFGH.IJK"},
      {"a blank inside", Slot("A B     C  ", 0x00), SlotKind::Entry, "A B.C"},
      {"dot", Slot(".          ", 0x10), SlotKind::Entry, "."},
      {"dot dot", Slot("..         ", 0x10), SlotKind::Entry, ".."},
      {"the volume label, split 8.3", Slot("LABELNAME12", 0x08), SlotKind::Entry, "LABELNAM.E12"},
      {"a short label", Slot("DISK 1     ", 0x08), SlotKind::Entry, "DISK 1"},
      {"0x05 stands for 0xE5",
       Slot("\x05"
            "BC     TXT",
            0x20),
       SlotKind::Entry,
       "\xE5"
       "BC.TXT"},
      {"CP437 bytes kept",
       Slot("\x8E"
            "RGER   TXT",
            0x20),
       SlotKind::Entry,
       "\x8E"
       "RGER.TXT"},
      {"deleted",
       Slot("\xE5"
            "BC     TXT",
            0x20),
       SlotKind::Skipped, ""},
      {"a long-name piece", Slot("Axxxxxxxxxx", 0x0F), SlotKind::Skipped, ""},
      {"a long-name piece with archive bits above", Slot("Axxxxxxxxxx", 0xCF), SlotKind::Skipped,
       ""},
      {"not a long name: archive set", Slot("AB      TXT", 0x2F), SlotKind::Entry, "AB.TXT"},
      {"the end",
       Slot("\0"
            "BC     TXT",
            0x20),
       SlotKind::End, ""},
  };
  // The name is compared for skipped and end slots too, so those must leave it empty.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    DirectorySlot decoded = DecodeDirectorySlot(c.slot, FatType::Fat16);
    EXPECT_EQ(decoded.kind, c.kind);
    EXPECT_EQ(decoded.entry.name, c.shown);
  }
}

TEST(DecodeDirectorySlot, FieldsAndTheFirstCluster) {
  std::array<std::uint8_t, kSlotBytes> slot = Slot("A       B  ", 0x21);
  const std::uint8_t fields[] = {
      0x12, 0x34,              // 20: high half of the first cluster (FAT32 only)
      0xBD, 0xBB,              // 22: time 23:21:58
      0x9F, 0x27,              // 24: date 1999-12-31
      0x56, 0x78,              // 26: low half of the first cluster
      0x01, 0x02, 0x03, 0x84,  // 28: size
  };
  // The twelve bytes go to offsets 20 to 31 and leave the name and attributes that Slot wrote
  // untouched.
  std::copy(std::begin(fields), std::end(fields), slot.begin() + 20);
  DirectorySlot fat16 = DecodeDirectorySlot(slot, FatType::Fat16);
  EXPECT_EQ(fat16.entry.attributes, 0x21);
  EXPECT_EQ(fat16.entry.time, 0xBBBD);
  EXPECT_EQ(fat16.entry.date, 0x279F);
  EXPECT_EQ(fat16.entry.size, 0x84030201u);
  // FAT16 takes only bytes 26 and 27, low byte first: 56 78 gives 0x7856. FAT32 puts bytes 20 and
  // 21 above them, which makes 0x34127856, and drops the top four bits.
  EXPECT_EQ(fat16.firstCluster, 0x7856u);
  // The top four bits of a FAT32 cluster number are reserved.
  EXPECT_EQ(DecodeDirectorySlot(slot, FatType::Fat32).firstCluster, 0x04127856u);
}

}  // namespace
}  // namespace quillmark
