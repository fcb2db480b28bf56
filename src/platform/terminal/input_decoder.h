#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/machine/key.h"

namespace quillmark {

// The mouse as one terminal report leaves it: the 0-based cell and the driver's button mask
// (1 left, 2 right, 4 middle).
struct MouseReport {
  int row = 0;
  int column = 0;
  int buttons = 0;
  friend bool operator==(const MouseReport&, const MouseReport&) = default;
};

// One bracketed paste: its text as Machine::PastedText() gives it.
struct PasteEvent {
  std::optional<std::string> text;
  friend bool operator==(const PasteEvent&, const PasteEvent&) = default;
};

using InputEvent = std::variant<Key, MouseReport, PasteEvent>;

// Turns the bytes a terminal sends into DOS keys, mouse states and pastes. Pure: bytes and
// the time they arrived go in, events come out; the clock only decides when a lone Esc is a
// key, and when a paste whose end mark never came is over.
class InputDecoder {
 public:
  explicit InputDecoder(double escapeDelaySeconds = 0.025);

  void Feed(std::string_view bytes, double now);
  // Lets time pass: a lone Esc older than the delay becomes the Esc key.
  void Tick(double now);
  // The next decoded event, if any.
  std::optional<InputEvent> Next();
  // When Tick must be called next to settle bytes that wait for more, if any wait.
  std::optional<double> Deadline() const;

 private:
  enum class State : std::uint8_t {
    Ground,
    Escape,
    Sequence,
    LinuxFunction,
    X10Mouse,
    Utf8,
    Paste,
    ControlString,
    ControlStringEscape
  };

  // An escape sequence being read: ESC [ or ESC O, an optional private marker ('<' of the
  // mouse reports), up to four numeric parameters. The three raw bytes of an X10 mouse report
  // are gathered in the parameters too.
  struct Sequence {
    bool ss3 = false;
    bool started = false;  // a parameter or intermediate byte has been seen
    bool unknown = false;  // a form no table holds: swallowed when it ends
    char marker = 0;
    int count = 0;  // parameters seen, the one being read included
    std::array<int, 4> params{};
  };

  // A UTF-8 character being read.
  struct Utf8 {
    char32_t point = 0;
    char32_t minimum = 0;  // smaller code points were encoded too long
    int remaining = 0;
  };

  void Step(unsigned char byte);
  void StepGround(unsigned char byte);
  void StepEscape(unsigned char byte);
  void StepSequence(unsigned char byte);
  void StepLinuxFunction(unsigned char byte);
  void StepX10Mouse(unsigned char byte);
  void StepUtf8(unsigned char byte);
  void StepPaste(unsigned char byte);
  void StartControlString(char introducer);
  void StepControlString(unsigned char byte);
  void StepControlStringEscape(unsigned char byte);
  void AddToPaste(std::string_view bytes);
  void FinishPaste();
  void StartSequence(bool ss3);
  void FinishSequence(unsigned char final);
  void ApplyMouse(int code, int column, int row, bool released);
  void Emit(InputEvent event) { events_.push_back(event); }

  double escapeDelay_;
  double lastByteAt_ = 0;
  State state_ = State::Ground;
  Sequence sequence_;
  Utf8 utf8_;
  int buttons_ = 0;
  // A terminal's string (OSC, DCS, APC, PM) being swallowed: the byte after ESC that opened
  // it, 0 for the 8-bit introducers; whether anything followed.
  char stringIntroducer_ = 0;
  bool stringEmpty_ = true;
  std::string paste_;             // the paste's bytes so far, as the terminal sent them
  bool pasteRefused_ = false;     // more came than any field holds, or its end was lost
  std::size_t pasteEndSeen_ = 0;  // bytes of the end mark matched so far
  std::deque<InputEvent> events_;
};

}  // namespace quillmark
