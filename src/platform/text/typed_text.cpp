#include "platform/text/typed_text.h"

#include "platform/text/cp437.h"

namespace quillmark {

std::optional<std::string> TypedText(std::string_view utf8) {
  for (const char byte : utf8) {
    if (IsControlByte(static_cast<unsigned char>(byte))) return std::nullopt;
  }
  // A character CP437 lacks becomes NUL, and is refused with the control codes.
  std::string text = Utf8ToCp437(utf8, '\0');
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
  }
  return text;
}

}  // namespace quillmark
