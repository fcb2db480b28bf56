/*
 * Checks that LibraryText turns CP437 bytes into UTF-8 and Cp437FromLibrary turns them back:
 * control bytes such as 0x01 stay as they are, while 0xB1 becomes the three bytes E2 96 92.
 */
#include "disk_library/library_text.h"

#include <gtest/gtest.h>

namespace quillmark {
namespace {

TEST(LibraryText, GivesBackEveryCp437Byte) {
  std::string every;
  for (int byte = 0; byte < 256; ++byte) every += static_cast<char>(byte);
  EXPECT_EQ(Cp437FromLibrary(LibraryText(every)), every);
}

TEST(LibraryText, KeepsAsciiAndControlBytesAndShowsTheUpperHalfAsGlyphs) {
  EXPECT_EQ(LibraryText(std::string("A\x01\x7F", 3)), std::string("A\x01\x7F", 3));
  EXPECT_EQ(LibraryText("\xB1\x81"), "\xE2\x96\x92\xC3\xBC");  // shade and u-umlaut
}

}  // namespace
}  // namespace quillmark
