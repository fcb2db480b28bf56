#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quillmark {

// Puts together the VFAT long names of a directory from its 32-byte slots, fed in disk order:
// the pieces of a long name stand before the short entry they name, the last piece first,
// each carrying its place and the checksum of the short name. A long name counts only when
// every piece is there, in order, with the short entry's checksum; pieces that do not make
// one (left by an old DOS that renamed or deleted the file) are dropped. A short entry without
// pieces whose name Windows NT marked as lower case has that name as its long one.
class LongNameReader {
 public:
  // Takes the next slot of the directory.
  void Feed(std::span<const std::uint8_t> slot);
  // The long name, UTF-8, of the short entry fed last; empty when it has none.
  const std::string& name() const { return name_; }

 private:
  void Restart();

  std::vector<char16_t> units_;  // the name's UTF-16 units, as far as the pieces reach
  int expected_ = 0;             // the place of the next piece, 0 when none is expected
  std::uint8_t checksum_ = 0;
  std::string name_;
};

// The long name of a deleted entry, from the deleted pieces just before it. Deleting a file
// marks its pieces as it marks the entry, over their place bytes, so the pieces are taken in
// the order they are written, the last first, and count when they agree on one checksum.
class DeletedLongNameReader {
 public:
  // Takes the next slot of the directory.
  void Feed(std::span<const std::uint8_t> slot);
  // The long name, UTF-8, of the deleted short entry fed last; empty when it has none.
  const std::string& name() const { return name_; }

 private:
  std::vector<char16_t> units_;  // the pieces fed so far, the one fed last first
  std::optional<std::uint8_t> checksum_;
  bool agree_ = true;
  std::string name_;
};

// The checksum VFAT keeps in each long-name piece of the 11 name bytes of its short entry.
std::uint8_t ShortNameChecksum(std::span<const std::uint8_t> nameBytes);

}  // namespace quillmark
