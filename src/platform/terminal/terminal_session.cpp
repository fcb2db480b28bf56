#include "platform/terminal/terminal_session.h"

#include <termios.h>
#include <unistd.h>

#include "platform/machine/failure.h"
#include "platform/machine/host_fd.h"
#include "platform/terminal/signal_watch.h"
#include "platform/terminal/terminal_modes.h"

namespace quillmark {

TerminalSession::TerminalSession(int ttyFd, bool mouse, std::string leaveExtra)
    : fd_(ttyFd), mouse_(mouse), leaveExtra_(std::move(leaveExtra)) {}

void TerminalSession::Write(std::string_view bytes) const {
  WriteAll(fd_, bytes);  // a failure means the terminal has gone: nothing left to restore on it
}

void TerminalSession::Enter() {
  if (entered_) return;
  termios original;
  if (::tcgetattr(fd_, &original) != 0) throw Failure(DosError::DeviceUnavailable);
  termios raw = original;
  raw.c_lflag &= ~(ISIG | ICANON | ECHO | IEXTEN);  // no signal keys, no line editing, no echo
  raw.c_iflag &= ~(IXON | ICRNL | INLCR);           // Ctrl+S and Ctrl+Q are keys; CR stays CR
  raw.c_cc[VMIN] = 0;                               // a read returns what there is at once
  raw.c_cc[VTIME] = 0;
  if (::tcsetattr(fd_, TCSADRAIN, &raw) != 0) throw Failure(DosError::DeviceUnavailable);
  entered_ = true;
  SignalWatch::ArmEmergencyRestore(fd_, original);
  undo_.push_back([this, original] {
    SignalWatch::DisarmEmergencyRestore();
    ::tcsetattr(fd_, TCSADRAIN, &original);
  });

  undo_.push_back([this] { Write(kFramesUndo); });
  Write(kBracketedPaste.on);
  undo_.push_back([this] { Write(kBracketedPaste.off); });
  if (mouse_) {
    for (const TerminalMode& mode : kMouseModes) {
      Write(mode.on);
      undo_.push_back([this, off = mode.off] { Write(off); });
    }
  }
  if (!leaveExtra_.empty()) undo_.push_back([this] { Write(leaveExtra_); });
}

void TerminalSession::Leave(std::string_view position) {
  if (!entered_) return;
  for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) (*it)();
  undo_.clear();
  Write(position);
  entered_ = false;
  ::tcflush(fd_, TCIFLUSH);  // keys typed for the program are not the shell's
}

}  // namespace quillmark
