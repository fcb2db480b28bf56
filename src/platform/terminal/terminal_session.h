#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark {

// The terminal's modes while the program has it: raw input (every key reaches the program,
// none is turned into a signal, flow control or a line edit), mouse reporting when there is
// a mouse, and whatever the frames change. Each change records its own undo; leaving runs
// them in reverse and drains input typed meanwhile, so the shell gets the terminal as it was.
class TerminalSession {
 public:
  // `leaveExtra` is written when leaving, before the modes are undone (the console bell).
  TerminalSession(int ttyFd, bool mouse, std::string leaveExtra);
  ~TerminalSession() { Leave(""); }
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Takes the terminal; throws Failure 68 when the descriptor is not a terminal.
  void Enter();
  // Gives the terminal back; `position` (where the shell's output should start) is written
  // last, once the colours are the shell's again. Does nothing when not entered.
  void Leave(std::string_view position);
  bool entered() const { return entered_; }

 private:
  void Write(std::string_view bytes) const;

  int fd_;
  bool mouse_;
  std::string leaveExtra_;
  bool entered_ = false;
  std::vector<std::function<void()>> undo_;
};

}  // namespace quillmark
