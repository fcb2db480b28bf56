/*
 * Spreads pattern and name over the same 11 positions, so that matching is a plain comparison
 * position by position.
 */
#include "platform/disk/dos_wildcard.h"

#include <algorithm>

namespace quillmark {

std::string WildcardSlot(std::string_view name) {
  if (name == "." || name == "..") return std::string(name) + std::string(11 - name.size(), ' ');
  std::string slot(11, ' ');
  const std::size_t dot = name.find('.');
  const auto fill = [&](std::string_view part, std::size_t at, std::size_t width) {
    for (std::size_t i = 0; i < part.size() && i < width; ++i) {
      if (part[i] == '*') {
        // Whatever follows the "*" in its part is dropped: "A*B.C" becomes "A", seven "?", "C" and
        // two blanks.
        std::fill(slot.begin() + at + i, slot.begin() + at + width, '?');
        return;
      }
      slot[at + i] = part[i];
    }
  };
  fill(name.substr(0, dot), 0, 8);
  if (dot != std::string_view::npos) fill(name.substr(dot + 1), 8, 3);
  return slot;
}

// `pattern` must already be a full slot of 11 characters, and case counts, so callers bring both
// sides to the same case.
bool MatchesWildcardSlot(std::string_view pattern, const std::string& name) {
  const std::string slot = WildcardSlot(name);
  for (std::size_t i = 0; i < 11; ++i) {
    if (pattern[i] != '?' && pattern[i] != slot[i]) return false;
  }
  return true;
}

}  // namespace quillmark
