/*
 * Upper-cases CP437 text byte by byte, so the length never changes. The table settles the accented
 * letters first, and UpperCase gets each byte that is not a lower-case letter there.
 */
#include "platform/text/dos_upper.h"

#include "platform/text/cp437.h"

namespace quillmark {
namespace {

struct CasePair {
  char lower;
  char upper;
};
constexpr CasePair kCp437Cases[] = {
    {'\x81', '\x9A'}, {'\x82', '\x90'}, {'\x84', '\x8E'}, {'\x86', '\x8F'},
    {'\x87', '\x80'}, {'\x91', '\x92'}, {'\x94', '\x99'}, {'\xA4', '\xA5'},
};

}  // namespace

char DosUpperOf(char c) {
  for (const CasePair& p : kCp437Cases) {
    if (p.lower == c) return p.upper;
  }
  return UpperCase(c);
}

std::string DosUpper(std::string_view cp437) {
  std::string out(cp437);
  for (char& c : out) c = DosUpperOf(c);
  return out;
}

}  // namespace quillmark
