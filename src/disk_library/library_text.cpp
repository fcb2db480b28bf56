/*
 * Converts text between the CP437 of disks and the library's UTF-8.
 */
#include "disk_library/library_text.h"

#include <cstdint>

#include "platform/text/cp437.h"

namespace quillmark {

std::string LibraryText(std::string_view cp437) {
  std::string utf8;
  for (char c : cp437) {
    // Where char is signed, 0x80 and above would be negative and pass as ASCII.
    auto byte = static_cast<std::uint8_t>(c);
    if (byte < 0x80) {
      utf8 += c;
    } else {
      utf8 += Cp437ToUtf8(byte);
    }
  }
  return utf8;
}

std::string Cp437FromLibrary(std::string_view utf8) {
  return Utf8ToCp437(utf8);
}

}  // namespace quillmark
