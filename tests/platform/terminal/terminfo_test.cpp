/*
 * Reads terminal descriptions and checks the few capabilities taken from them. The first test
 * relies on entries installed on the system; the second compiles an entry of its own with tic, so
 * that tool must be on the path. A type that has no entry gives no value, which is different from
 * an entry with few capabilities, such as dumb.
 */
#include "platform/terminal/terminfo.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace quillmark {
namespace {

TEST(ReadTerminfo, TheCapabilitiesOfTheSystemsEntries) {
  struct Case {
    const char* type;
    bool cursorAddressing, backColourErase, eraseCharacters, repeatCharacter;
    const char* lineDrawingOn;
    const char* lineDrawingOff;
    const char* lineDrawingSetUp;
  };
  // xterm-256color switches the character set directly and needs no preparation. The screen and
  // vt100 entries use shift-out and shift-in, which work only after the line-drawing set has been
  // assigned to G1, hence their set-up string.
  const Case cases[] = {
      {"xterm-256color", true, true, true, true, "\x1b(0", "\x1b(B", ""},
      {"screen", true, false, false, false, "\x0e", "\x0f", "\x1b(B\x1b)0"},
      {"vt100", true, false, false, false, "\x0e", "\x0f", "\x1b(B\x1b)0"},
      {"dumb", false, false, false, false, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const std::optional<TerminalCapabilities> terminal = ReadTerminfo(c.type);
    // Stops here on a missing entry, since the lines below dereference the value.
    ASSERT_TRUE(terminal);
    EXPECT_EQ(terminal->cursorAddressing, c.cursorAddressing);
    EXPECT_EQ(terminal->backColourErase, c.backColourErase);
    EXPECT_EQ(terminal->eraseCharacters, c.eraseCharacters);
    EXPECT_EQ(terminal->repeatCharacter, c.repeatCharacter);
    EXPECT_EQ(terminal->lineDrawingOn, c.lineDrawingOn);
    EXPECT_EQ(terminal->lineDrawingOff, c.lineDrawingOff);
    EXPECT_EQ(terminal->lineDrawingSetUp, c.lineDrawingSetUp);
    // The map pairs a VT100 line-drawing letter with the byte to send; q, the horizontal line,
    // stands for itself. The dumb entry is left out of this check.
    if (c.cursorAddressing) {
      EXPECT_NE(terminal->lineDrawing.find("qq"), std::string::npos);
    }
  }
  EXPECT_FALSE(ReadTerminfo("no-such-terminal-type"));
}

// An entry of our own, compiled by tic into a TERMINFO directory: read from there, with the
// padding delays taken out of its strings.
TEST(ReadTerminfo, AnEntryInTheTerminfoDirectoryWithPadding) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "qm_terminfo_test";
  // Clears what an interrupted earlier run may have left.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // tic turns \E into the escape byte. The $<5> and $<2/> are delays in milliseconds, which must
  // not show up in the strings read back.
  std::ofstream(dir / "qm.src") << "qm-padded|a terminal with padding,\n"
                                   "\tcup=\\E[%i%p1%d;%p2%dH$<5>, smacs=\\E(0$<2/>, rmacs=\\E(B,\n";
  const std::string tic = "tic -o '" + dir.string() + "' '" + (dir / "qm.src").string() + "'";
  ASSERT_EQ(std::system(tic.c_str()), 0);
  ::setenv("TERMINFO", dir.c_str(), 1);
  // TERMINFO is set around this call only, so other tests keep reading the system's entries.
  const std::optional<TerminalCapabilities> terminal = ReadTerminfo("qm-padded");
  ::unsetenv("TERMINFO");
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(terminal);
  EXPECT_TRUE(terminal->cursorAddressing);
  EXPECT_EQ(terminal->lineDrawingOn, "\x1b(0");
  EXPECT_EQ(terminal->lineDrawingOff, "\x1b(B");
  // The entry above does not name this capability, so it reads as false.
  EXPECT_FALSE(terminal->backColourErase);
}

}  // namespace
}  // namespace quillmark
