/*
 * Escapes text byte by byte, for HTML in HtmlText, which leaves the bytes of a UTF-8 sequence as
 * they are, and for a URL in UrlComponent, which percent-encodes them.
 */
#include "web/html_text.h"

#include <cstdint>

#include "platform/text/cp437.h"

namespace quillmark {

std::string HtmlText(std::string_view text) {
  std::string html;
  html.reserve(text.size());
  for (const char c : text) {
    // Unsigned, since where char is signed a UTF-8 byte such as 0xC3 would be negative and pass
    // for a control byte below 0x20.
    const auto byte = static_cast<std::uint8_t>(c);
    switch (c) {
      case '&':
        html += "&amp;";
        break;
      case '<':
        html += "&lt;";
        break;
      case '>':
        html += "&gt;";
        break;
      case '"':
        html += "&quot;";
        break;
      case '\'':
        html += "&#39;";
        break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          html += Cp437ToUtf8(byte);
        } else {
          html += c;
        }
    }
  }
  return html;
}

std::string UrlComponent(std::string_view text) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string url;
  for (const char c : text) {
    const auto byte = static_cast<std::uint8_t>(c);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      url += c;
    } else {
      // The high four bits come first: "*" is 0x2A and becomes "%2A".
      url += '%';
      url += kHex[byte >> 4];
      url += kHex[byte & 0xF];
    }
  }
  return url;
}

}  // namespace quillmark
