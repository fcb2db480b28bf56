/*
 * Turns DOS's optional attribute byte into a result: the masked bits marked present, or the
 * default result when DOS gives none.
 */
#include "dos/file_attributes.h"

namespace quillmark {

FileAttributesResult FileAttributes(Dos& dos, const std::string& fileName) {
  const std::optional<std::uint8_t> attributes = dos.GetFileAttributes(fileName + '\0');
  if (!attributes) return {};
  return {{static_cast<std::uint8_t>(*attributes & kDosAttributeBits)}, true};
}

}  // namespace quillmark
