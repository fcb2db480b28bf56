#pragma once
#include <string>
#include <string_view>

namespace quillmark {

// Library text (UTF-8) as HTML text, fit for an element's content and for an attribute value
// in double or single quotes: the characters HTML gives a meaning escaped, and each control
// byte (which a hostile disk may hold in a name) shown as the glyph the program's screen
// shows for it, so that nothing a disk or a user wrote can become markup.
std::string HtmlText(std::string_view text);

// Text as one component of a URL's query or path: every byte but the unreserved ones
// (letters, digits, "-._~") percent-encoded.
std::string UrlComponent(std::string_view text);

}  // namespace quillmark
