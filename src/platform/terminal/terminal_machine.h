#pragma once
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine/host_fd.h"
#include "platform/machine/machine.h"
#include "platform/terminal/input_decoder.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/signal_watch.h"
#include "platform/terminal/speaker.h"
#include "platform/terminal/terminal_mouse.h"
#include "platform/terminal/terminal_session.h"

namespace quillmark {

// The machine on the real terminal: the page drawn from its top-left corner, keys and mouse
// reports read from it, the bell for the speaker, the host's clock, environment and shell.
// A poll after a terminating signal throws ProgramInterrupted, as ThrowIfInterrupted does.
class TerminalMachine : public Machine {
 public:
  // Takes the controlling terminal (/dev/tty, else standard input). Throws NoTerminal when
  // standard input or output is not a terminal, Failure 68 when none can be opened.
  TerminalMachine(int argc, char** argv);
  ~TerminalMachine() override;

  VideoPage& Video() override { return page_; }
  void Present() override;
  Key PollKey() override;
  void WaitForInput(std::optional<double> until) override;
  std::optional<std::string> PastedText() const override { return lastPaste_; }
  void ThrowIfInterrupted() override;
  MouseRegisters MouseDriver(MouseRegisters registers) override;
  void Tone(int frequency, int ticks) override;
  double Timer() override;
  CalendarDate Today() override;
  const std::vector<std::string>& EnvironmentStrings() const override { return environment_; }
  std::string CommandTail() const override { return commandTail_; }
  void RunCommandProcessor(const std::string& commandLine) override;

 private:
  std::string Environment(const char* name) const;
  void Write(std::string_view bytes);
  // Reads what the terminal and the signals have ready, waiting up to `timeout` seconds for
  // either (for ever without one), and hands decoded input on.
  void Pump(std::optional<double> timeout);
  // The earliest of `wakeAt` and what the keyboard decoder and the speaker wait for.
  std::optional<double> NextDeadline(std::optional<double> wakeAt) const;
  bool Read();  // true when bytes came
  void Collect();
  void HandleSignals();
  void Suspend();
  void Resume();
  bool MeasureWindow();  // true when the size changed
  void Repaint();

  std::vector<std::string> environment_;
  std::string commandTail_;
  HostFd tty_;
  SignalWatch signals_;
  TerminalMouse mouse_;
  Speaker speaker_;
  TerminalSession session_;
  Renderer renderer_;
  InputDecoder decoder_;
  VideoPage page_;
  std::deque<Key> keys_;
  std::deque<std::optional<std::string>> pastes_;  // the texts of the pastes among keys_
  std::optional<std::string> lastPaste_;
  // The page as the terminal last showed it, when known: what a present may skip.
  struct ShownPage {
    std::uint64_t version;
    int cursorRow, cursorColumn;
    CursorShape cursorShape;
    friend bool operator==(const ShownPage&, const ShownPage&) = default;
  };
  std::optional<ShownPage> shown_;
  bool keysRead_ = false;   // the keyboard was polled since the last wait
  bool mouseRead_ = false;  // the mouse's status was asked since the last wait
  // The last status found a button held and nothing new, with no wait since.
  bool heldRepeats_ = false;
  std::optional<int> endingSignal_;  // the terminating signal, once one has come
  bool tooSmall_ = false;
  bool requestShown_ = false;
  int rows_ = VideoPage::kRows;
  int columns_ = VideoPage::kColumns;
};

}  // namespace quillmark
