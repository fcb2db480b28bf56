#pragma once

namespace quillmark {

// A terminal mode the program switches on while it runs, and what switches it off again.
struct TerminalMode {
  const char* on;
  const char* off;
};

// Mouse reporting, each mode set by its own sequence: some terminals refuse a combined one.
inline constexpr TerminalMode kMouseModes[] = {
    {"\x1b[?1000h", "\x1b[?1000l"},  // report button presses and releases
    {"\x1b[?1002h", "\x1b[?1002l"},  // and motion while a button is held
    {"\x1b[?1006h", "\x1b[?1006l"},  // in SGR form, without the 223-column limit
};

// A paste comes marked, so that it reaches the program as one event and its line ends are
// not taken for Enter.
inline constexpr TerminalMode kBracketedPaste = {"\x1b[?2004h", "\x1b[?2004l"};

// What the frames leave changed on the terminal, put back for the shell.
inline constexpr char kFramesUndo[] =
    "\x1b[0m"     // default colours
    "\x1b[0 q"    // the terminal's own cursor shape
    "\x1b[?25h";  // cursor shown

// Everything above at once, for a fatal signal: written as it stands by the signal handler,
// which may not build strings. The shell's prompt goes below the program's 25 rows.
inline constexpr char kEmergencyRestore[] =
    "\x1b[?1006l"  // mouse reports in SGR form off
    "\x1b[?1002l"  // motion reports off
    "\x1b[?1000l"  // button reports off
    "\x1b[?2004l"  // bracketed paste off
    "\x1b[?2026l"  // end a synchronized update a crash may have cut short
    "\x1b[0m"      // default colours
    "\x1b[0 q"     // the terminal's own cursor shape
    "\x1b[?25h"    // cursor shown
    "\x1b[25;1H"   // the program's last row
    "\r\n";

}  // namespace quillmark
