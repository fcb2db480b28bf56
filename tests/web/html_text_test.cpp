/*
 * Tests two ways to make text fit for a web page: HtmlText for text within markup, and
 * UrlComponent for a value within a URL.
 */
#include "web/html_text.h"

#include <gtest/gtest.h>

namespace quillmark {
namespace {

// Both tests use this; for UrlComponent, html holds the expected percent-encoded text.
struct EscapeCase {
  const char* name;
  std::string text;
  std::string html;
};

TEST(HtmlText_EscapesWhatMarkupReads, Cases) {
  // Ampersands are replaced even where they begin an entity, so such text shows as it was typed.
  // The strings with control bytes give their lengths, as one holds a NUL.
  const EscapeCase cases[] = {
      {"plain text stays", "GAMES\\SAVES\\SLOT1.SAV", "GAMES\\SAVES\\SLOT1.SAV"},
      {"a script element", "<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"an attribute break-out", "\"><img src=x onerror=alert(1)>",
       "&quot;&gt;&lt;img src=x onerror=alert(1)&gt;"},
      {"single quotes and ampersands", "Tom's & Jerry's", "Tom&#39;s &amp; Jerry&#39;s"},
      {"an entity is not passed through", "&lt;", "&amp;lt;"},
      {"control bytes show as the screen's glyphs", std::string("A\x01\x1b[2J\x7f", 7),
       "A\u263a\u2190[2J\u2302"},
      {"a NUL byte too", std::string("\0B", 2), " B"},
      {"UTF-8 stays", "\u00e9t\u00e9 \u2592", "\u00e9t\u00e9 \u2592"},
  };
  for (const EscapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HtmlText(c.text), c.html);
  }
}

TEST(UrlComponent_EncodesAllButUnreserved, Cases) {
  // A blank becomes %20, not a plus, and each byte of a UTF-8 character is escaped by itself in
  // upper-case hex.
  const EscapeCase cases[] = {
      {"unreserved stay", "AZaz09-._~", "AZaz09-._~"},
      {"blank and wildcard", "*.TXT a", "%2A.TXT%20a"},
      {"query breakers", "a&b=c#d?e/f", "a%26b%3Dc%23d%3Fe%2Ff"},
      {"UTF-8 bytes", "\u00e9", "%C3%A9"},
  };
  for (const EscapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(UrlComponent(c.text), c.html);
  }
}

}  // namespace
}  // namespace quillmark
