/*
 * Checks how long file names are put together from the slots that precede a short entry. The first
 * test builds the slots in memory with ShortSlot, Lower and Piece and feeds them to a
 * LongNameReader in disk order, both intact and with pieces missing, deleted or misplaced. The
 * second takes the whole path through a real FAT image and a host directory, and compares
 * ListNamed with List entry by entry.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/disk/fat/fat_volume.h"
#include "platform/disk/fat/long_name.h"
#include "platform/disk/host_tree.h"
#include "platform/disk/host_volume.h"

namespace quillmark {
namespace {

using Slot = std::array<std::uint8_t, 32>;

// Copies eleven characters and leaves out the literal's terminator, so byte 11 is free for the
// attribute, here plain archive.
Slot ShortSlot(const char (&name)[12]) {
  Slot slot{};
  std::copy(name, name + 11, slot.begin());
  slot[11] = 0x20;
  return slot;
}

// Takes the slot by value, so the caller's slot stays as it was. Byte 12 holds the lower-case
// bits: 0x08 for the base, 0x10 for the extension, 0x18 for both.
Slot Lower(Slot slot, std::uint8_t bits) {
  slot[12] = bits;
  return slot;
}

// Piece `place` (1-based) of the long name `units`, 13 units a piece, for short name
// `shortName`; `last` marks the piece that comes first on the disk.
Slot Piece(const std::u16string& units, int place, bool last, const Slot& shortName) {
  // The thirteen units aren't contiguous: they step around the attribute, the checksum and the
  // cluster field at 26.
  static constexpr std::size_t kOffsets[] = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};
  Slot slot{};
  slot[0] = static_cast<std::uint8_t>(place | (last ? 0x40 : 0));
  slot[11] = 0x0F;
  // Ties the piece to its short name. A reader can tell by it that the pieces belong to another
  // entry, which is what the renamed case relies on.
  slot[13] = ShortNameChecksum(shortName);
  for (std::size_t i = 0; i < 13; ++i) {
    const std::size_t at = (place - 1) * 13 + i;
    // A name that ends inside the piece gets one zero unit and then 0xFFFF as filler. The 25 units
    // of "Quarterly Report 1993.txt" put the zero in the last place of piece 2; "Thirteen char"
    // fills its piece and has no zero at all.
    const char16_t unit = at < units.size() ? units[at] : at == units.size() ? 0 : 0xFFFF;
    slot[kOffsets[i]] = static_cast<std::uint8_t>(unit & 0xFF);
    slot[kOffsets[i] + 1] = static_cast<std::uint8_t>(unit >> 8);
  }
  return slot;
}

TEST(LongNameReader, PutsThePiecesBeforeAnEntryTogether) {
  const Slot entry = ShortSlot("QUARTE~1TXT");
  const Slot other = ShortSlot("OTHER   TXT");
  const std::u16string name = u"Quarterly Report 1993.txt";  // two pieces
  // A deleted slot keeps its other bytes and loses only the first, which held the piece number, so
  // this one still has a matching checksum.
  Slot deleted = Piece(name, 1, false, entry);
  deleted[0] = 0xE5;
  struct Case {
    const char* name;
    std::vector<Slot> slots;
    std::string expected;
  };
  // Slots stand in disk order: the piece with the highest number comes first and the short entry
  // last. An empty expected string means that the reader has no long name to offer and the short
  // one stands.
  const std::vector<Case> cases = {
      {"whole",
       {Piece(name, 2, true, entry), Piece(name, 1, false, entry), entry},
       "Quarterly Report 1993.txt"},
      {"one piece, exactly full",
       {Piece(u"Thirteen char", 1, true, entry), entry},
       "Thirteen char"},
      {"beyond the basic plane and a lone half",
       {Piece(u"\U0001F4BE disk \xD800!", 1, true, entry), entry},
       "\U0001F4BE disk \uFFFD!"},
      {"no pieces", {entry}, ""},
      {"lower case by NT's bits", {Lower(ShortSlot("NOTES   TXT"), 0x18)}, "notes.txt"},
      {"only the extension lower", {Lower(ShortSlot("README  TXT"), 0x10)}, "README.txt"},
      {"only the base lower, no extension", {Lower(ShortSlot("MAKEFILE   "), 0x08)}, "makefile"},
      {"a piece missing", {Piece(name, 2, true, entry), entry}, ""},
      {"the last piece missing", {Piece(name, 1, false, entry), entry}, ""},
      {"the short name renamed since",
       {Piece(name, 2, true, entry), Piece(name, 1, false, entry), other},
       ""},
      {"a deleted piece between",
       {Piece(name, 2, true, entry), deleted, Piece(name, 1, false, entry), entry},
       ""},
      {"pieces out of order",
       {Piece(name, 1, false, entry), Piece(name, 2, true, entry), entry},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new reader for each case, so that pieces left over from a broken sequence can't affect the
    // next one.
    LongNameReader reader;
    for (const Slot& slot : c.slots) reader.Feed(slot);
    EXPECT_EQ(reader.name(), c.expected);
  }
  // One reader is kept over two entries here: the name collected for the first must be gone once
  // the second, which has no pieces, has been fed.
  LongNameReader reader;
  for (const Slot& slot :
       {Piece(name, 2, true, entry), Piece(name, 1, false, entry), entry, other}) {
    reader.Feed(slot);
  }
  EXPECT_EQ(reader.name(), "") << "each entry has its own pieces";
}

// The long names mtools writes on a real image, and the host's names of a directory, beside
// the short names List gives.
TEST(LongNames, OfAFatImageAndOfAHostDirectory) {
  const std::string root = testing::TestDirectory();
  testing::RunIn(root,
                 "export MTOOLS_SKIP_CHECK=1 LC_ALL=C.UTF-8; mkdir -p host/Sub && "
                 "touch 'host/Quarterly Report 1993.txt' host/README.TXT host/Sub/notes.txt && "
                 "mkfs.fat -C --invariant disk.img 1440 >/dev/null && "
                 "mcopy -s -i disk.img host/* ::/");
  const std::unique_ptr<Volume> fat = OpenFatVolume(root + "/disk.img");
  HostVolume host(root + "/host");
  // Both volumes go through the same interface and the same expectations, so a difference between
  // the image and the host directory fails under its own trace.
  for (Volume* volume : {fat.get(), static_cast<Volume*>(&host)}) {
    SCOPED_TRACE(volume == &host ? "host directory" : "FAT image");
    std::map<std::string, std::string> names;
    const std::vector<VolumeEntry> entries = volume->List({});
    const std::vector<NamedEntry> named = volume->ListNamed({});
    // An assertion rather than an expectation, because the loop below indexes both lists with one
    // counter.
    ASSERT_EQ(entries.size(), named.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      EXPECT_EQ(named[i].entry.name, entries[i].name);
      names[entries[i].name] = named[i].longName;
    }
    EXPECT_EQ(names["QUARTE~1.TXT"], "Quarterly Report 1993.txt");
    EXPECT_EQ(names["README.TXT"], "") << "nothing beyond the short name";
    EXPECT_EQ(names["SUB"], "Sub");
    const std::vector<NamedEntry> below = volume->ListNamed({"SUB"});
    EXPECT_NE(std::find_if(below.begin(), below.end(),
                           [](const NamedEntry& e) { return e.longName == "notes.txt"; }),
              below.end());
  }
}

}  // namespace
}  // namespace quillmark
