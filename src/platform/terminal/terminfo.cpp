#include "platform/terminal/terminfo.h"

#include <curses.h>
#include <term.h>

namespace quillmark {
namespace {

// A capability's text without the "$<5>" padding delays: a terminal fast enough for a full
// screen of frames needs none, and sent as they stand they would show as text.
std::string WithoutPadding(const char* text) {
  std::string out;
  for (const char* c = text; *c != '\0'; ++c) {
    if (c[0] == '$' && c[1] == '<') {
      while (*c != '\0' && *c != '>') ++c;
      if (*c == '\0') break;
      continue;
    }
    out += *c;
  }
  return out;
}

std::string StringCapability(const char* name) {
  const char* value = tigetstr(name);
  // Absent gives a null pointer, a name that is not a string capability (char*)-1.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return "";
  return WithoutPadding(value);
}

bool FlagCapability(const char* name) {
  return tigetflag(name) > 0;
}

}  // namespace

std::optional<TerminalCapabilities> ReadTerminfo(const std::string& type) {
  int status = 0;
  // No file descriptor: the entry is all that is wanted, not the terminal's size.
  if (setupterm(type.c_str(), -1, &status) != OK) return std::nullopt;
  TerminalCapabilities capabilities{
      .cursorAddressing = !StringCapability("cup").empty(),
      .backColourErase = FlagCapability("bce"),
      .eraseCharacters = !StringCapability("ech").empty(),
      .repeatCharacter = !StringCapability("rep").empty(),
      .lineDrawing = StringCapability("acsc"),
      .lineDrawingOn = StringCapability("smacs"),
      .lineDrawingOff = StringCapability("rmacs"),
      .lineDrawingSetUp = StringCapability("enacs"),
  };
  del_curterm(cur_term);
  return capabilities;
}

}  // namespace quillmark
