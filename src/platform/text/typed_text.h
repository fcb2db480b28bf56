#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace quillmark {

// Whether a CP437 byte is one a printer or a terminal acts on as a code (below 32, and 127)
// rather than prints: ESC resets a printer, FF ejects the page, CR and LF end a line.
constexpr bool IsControlByte(unsigned char byte) {
  return byte < 0x20 || byte == 0x7F;
}

// UTF-8 text as the CP437 characters a field takes as typed, or nothing when it holds what no
// field takes: a control character (a line end among them), or a character CP437 lacks or
// keeps among its control codes (♪ is 13), either of which would be typed as a key such as
// Enter. The one rule for a text that comes from outside the keyboard: a paste, a comment on
// a tool's command line or in its comments file.
std::optional<std::string> TypedText(std::string_view utf8);

}  // namespace quillmark
