/*
 * Asks DOS for a file's attribute byte and keeps only the bits in kDosAttributeBits.
 */
#include "device_queries/file_attributes.h"

namespace quillmark {

std::optional<DosAttributes> FileAttributes(Dos& dos, const std::string& fileName) {
  // The name is handed over with its terminating NUL as part of the string.
  const std::optional<std::uint8_t> attributes = dos.GetFileAttributes(fileName + '\0');
  if (!attributes) return std::nullopt;
  return DosAttributes{static_cast<std::uint8_t>(*attributes & kDosAttributeBits)};
}

}  // namespace quillmark
