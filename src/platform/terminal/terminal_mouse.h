#pragma once
#include <deque>
#include <string_view>

#include "platform/machine/machine.h"
#include "platform/terminal/input_decoder.h"

namespace quillmark {

// Whether the terminal named by TERM reports the mouse: not a dumb terminal, not the Linux
// console (which reports nothing without a mouse daemon). `QM4_MOUSE` "NO" forces no mouse.
bool TerminalReportsMouse(std::string_view term, std::string_view qm4Mouse);

// The mouse driver over the terminal's mouse reports: function 0 answers -1 when a mouse is
// present, 3 gives position and buttons, 4 places the pointer until the mouse really moves.
class TerminalMouse {
 public:
  explicit TerminalMouse(bool present) : present_(present) {}

  bool present() const { return present_; }
  // Whether reports wait to be read by a status call.
  bool hasNews() const { return !pending_.empty(); }
  // Whether a button was held at the last status call.
  bool held() const { return current_.buttons != 0; }

  // One report as the terminal sent it; positions are clamped to the 80 x 25 page.
  void Report(MouseReport report);

  MouseRegisters Driver(MouseRegisters registers);

 private:
  bool present_;
  MouseReport current_;
  // Reports not yet read by a status call, so that a quick click shows its press and its
  // release; motion with the buttons unchanged replaces the report before it.
  std::deque<MouseReport> pending_;
};

}  // namespace quillmark
