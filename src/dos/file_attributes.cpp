#include "dos/file_attributes.h"

#include "dos/search_record.h"

namespace quillmark {

std::optional<std::string> FileAttributes(Dos& dos, const std::string& fileName) {
  const std::optional<std::uint8_t> attributes = dos.GetFileAttributes(fileName + '\0');
  if (!attributes) return std::nullopt;
  return AttributeLetters(*attributes & 63);
}

}  // namespace quillmark
