#pragma once
#include <optional>
#include <string>

namespace quillmark {

// What the terminal can do beyond the ANSI basics every frame uses, as its terminfo entry
// says: the renderer sends an erase, a repeat or the line-drawing set only where it can.
struct TerminalCapabilities {
  bool cursorAddressing = false;  // cup: the cursor can be placed anywhere
  bool backColourErase = false;   // bce: an erase paints the current background
  bool eraseCharacters = false;   // ech: CSI n X blanks n cells from the cursor
  bool repeatCharacter = false;   // rep: CSI n b prints the last character n times more
  // acsc: pairs of a VT100 line-drawing name ('q' for the horizontal line, 'l' for the top
  // left corner...) and the byte that draws it while the line-drawing set is on.
  std::string lineDrawing = {};
  std::string lineDrawingOn = {};     // smacs
  std::string lineDrawingOff = {};    // rmacs
  std::string lineDrawingSetUp = {};  // enacs: makes smacs and rmacs work, sent once beforehand
  friend bool operator==(const TerminalCapabilities&, const TerminalCapabilities&) = default;
};

// The capabilities of the terminal type named, read from the terminfo database (TERMINFO,
// ~/.terminfo, TERMINFO_DIRS, the system's); nothing when the database has no such entry.
std::optional<TerminalCapabilities> ReadTerminfo(const std::string& type);

}  // namespace quillmark
