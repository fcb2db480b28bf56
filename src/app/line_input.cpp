#include "app/line_input.h"

#include "ui/screen.h"
#include "ui/wait_for_key.h"

namespace quillmark {
namespace {

// The longest command line a command processor takes, as on DOS.
constexpr std::size_t kLongestLine = 127;

// Shows as much of the line's end as fits between the start column and the screen's edge,
// the cursor after it; `freed` blanks the cell a Backspace has just given back.
void ShowLine(Console& console, int row, int startColumn, const std::string& line, bool freed) {
  const std::size_t room = static_cast<std::size_t>(VideoPage::kColumns - startColumn);
  const std::string shown = line.size() > room ? line.substr(line.size() - room) : line;
  console.Locate(row, startColumn);
  console.Print(shown);
  if (freed && shown.size() < room) console.Print(" ");
  console.Locate(row, startColumn + static_cast<int>(shown.size()));
}

}  // namespace

std::string LineInput(Console& console) {
  std::string line;
  const int row = console.row();
  const int startColumn = console.column();
  for (;;) {
    console.ShowCursor(6);
    const Key key = WaitForKeyOrPaste(console);
    if (key.kind == Key::Kind::Paste) {
      // Taken whole or refused whole: a command line is never run cut short.
      const std::optional<std::string> paste = console.machine().PastedText();
      if (!paste || line.size() + paste->size() > kLongestLine) {
        ErrorTone(console);
        continue;
      }
      line += *paste;
      ShowLine(console, row, startColumn, line, false);
    }
    if (key.kind != Key::Kind::Char) continue;
    if (key.code == keys::kEnter) break;
    if (key.code == keys::kBackspace) {
      if (line.empty()) continue;
      line.pop_back();
      ShowLine(console, row, startColumn, line, true);
    } else if (key.code >= 32) {
      if (line.size() == kLongestLine) {
        ErrorTone(console);
        continue;
      }
      line += static_cast<char>(key.code);
      ShowLine(console, row, startColumn, line, false);
    }
  }
  console.HideCursor();
  return line;
}

}  // namespace quillmark
