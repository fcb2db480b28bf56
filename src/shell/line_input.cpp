/*
 * Collects typed characters and pasted text into one string, echoing them as they come, until
 * Enter ends the line.
 */
#include "shell/line_input.h"

#include "ui/screen.h"
#include "ui/wait_for_key.h"

namespace quillmark {

std::string LineInput(Console& console) {
  std::string line;
  const int startColumn = console.column();
  // Text may fill only the rest of the row: with 80 columns, a start at column 60 leaves room for
  // 20.
  const int room = VideoPage::kColumns - startColumn;
  for (;;) {
    console.ShowCursor(6);
    const Key key = WaitForKeyOrPaste(console);
    if (key.kind == Key::Kind::Paste) {
      // Taken whole or refused whole: a command line is never run cut short.
      const std::optional<std::string> paste = console.machine().PastedText();
      // With room for 20 and 15 characters held, a paste of 5 is taken and one of 6 is refused.
      if (!paste || line.size() + paste->size() > static_cast<std::size_t>(room)) {
        ErrorTone(console);
        continue;
      }
      line += *paste;
      console.Print(*paste);
    }
    if (key.kind != Key::Kind::Char) continue;
    if (key.code == keys::kEnter) break;
    if (key.code == keys::kBackspace) {
      if (line.empty()) continue;
      line.pop_back();
      console.Locate(console.row(), startColumn + static_cast<int>(line.size()));
      console.Print(" ");
      // Printing the blank moved the print position on, so it is set back for the next character.
      console.Locate(console.row(), startColumn + static_cast<int>(line.size()));
    } else if (key.code >= 32 && static_cast<int>(line.size()) < room) {
      line += static_cast<char>(key.code);
      console.Print(std::string(1, static_cast<char>(key.code)));
    }
  }
  console.HideCursor();
  return line;
}

}  // namespace quillmark
