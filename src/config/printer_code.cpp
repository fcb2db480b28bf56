/*
 * Turns the decimal text of a printer code into raw bytes, three characters at a time.
 */
#include "config/printer_code.h"

#include "config/numeric_value.h"

namespace quillmark {

std::string CodeToBytes(const std::string& codeText) {
  std::string bytes;
  for (std::size_t position = 0; position < codeText.size(); position += 3) {
    const int value = WholeNumber(std::string_view(codeText).substr(position, 3));
    // Adding 256 keeps a negative group in range: "-01" gives -1, then 255.
    bytes += static_cast<char>(((value % 256) + 256) % 256);
  }
  return bytes;
}

}  // namespace quillmark
