/*
 * Checks how the bytes of a configuration file are split into items: where an item ends, which
 * characters are dropped and what closes the file. AllItems drains a reader for the table of
 * cases, and a second test covers reading once more after the last item.
 */
#include "config/config_item_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/machine/failure.h"

namespace quillmark {
namespace {

using namespace std::string_literals;

// AtEnd has to be asked before each ReadItem, because reading past the end throws. It must also be
// true right after the last line end, or "x\r\n" would give an extra empty item.
std::vector<std::string> AllItems(std::string_view bytes) {
  ConfigItemReader reader(bytes);
  std::vector<std::string> items;
  while (!reader.AtEnd()) items.push_back(reader.ReadItem());
  return items;
}

TEST(ConfigItemReader, SplitsItemsByTheItemRule) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> items;
  };
  // The s suffix keeps the bytes after the NUL, which a plain literal would lose. The literals
  // with Ctrl-Z are split because "\x1Ac" would be read as one longer hex number.
  const Case kCases[] = {
      {"CR LF lines", "4.8\r\nY\r\nA\r\n", {"4.8", "Y", "A"}},
      {"empty lines", "\r\n\r\nx\r\n", {"", "", "x"}},
      {"leading blanks skipped, trailing kept", "  ab  \r\n", {"ab  "}},
      {"comma ends an item", "Disks, 1992\r\n", {"Disks", "1992"}},
      {"NUL dropped", "a\0b\r\n"s, {"ab"}},
      {"LF alone ends an item", "4.8\nY\nA\n", {"4.8", "Y", "A"}},
      {"CR alone ends an item", "a\rb\r", {"a", "b"}},
      {"only the LF right after the CR goes with it", "a\r\n\nb", {"a", "", "b"}},
      {"last item without line end", "a\r\nb", {"a", "b"}},
      {"quoted item holds commas and line ends", "\"a, b\r\nc\",d\r\n", {"a, b\r\nc", "d"}},
      {"blanks after the quote, then CR LF", "\"x\"   \r\ny", {"x", "y"}},
      {"other text after the quote begins the next item",
       "\"Best\" labels\r\n",
       {"Best", "labels"}},
      {"quote without its closing quote", "\"open ended", {"open ended"}},
      {"Ctrl-Z ends the file",
       "a\r\nb\r\n\x1A"
       "c\r\n",
       {"a", "b"}},
      {"Ctrl-Z inside a line",
       "ab\x1A"
       "cd",
       {"ab"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AllItems(c.bytes), c.items);
  }
}

TEST(ConfigItemReader, ReadingPastTheEndFailsWith62) {
  ConfigItemReader reader("one\r\n");
  EXPECT_EQ(reader.ReadItem(), "one");
  ASSERT_TRUE(reader.AtEnd());
  try {
    reader.ReadItem();
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.error(), DosError::InputPastEnd);
  }
}

}  // namespace
}  // namespace quillmark
