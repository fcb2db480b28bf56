/*
 * Feeds a program from one queue of keys, pastes, mouse states, pauses and actions. A call takes
 * the front step when it is of the kind asked for and leaves it in place otherwise, so a key holds
 * back a mouse state queued behind it. Polls run waiting actions first, and keys, pastes and mouse
 * states taken reset the idle count that stops endless loops.
 */
#include "support/scripted_machine.h"

#include <cstdio>

#include "platform/machine/ticks.h"
#include "platform/text/cp437.h"

namespace quillmark {
namespace {

// A loop that polls only one device while the script waits on the other would never end.
constexpr long kMaxIdlePolls = 200000;

}  // namespace

ScriptedMachine::ScriptedMachine() = default;

ScriptedMachine& ScriptedMachine::Keys(std::string_view characters) {
  for (char c : characters) script_.emplace_back(Key::Char(static_cast<std::uint8_t>(c)));
  return *this;
}

ScriptedMachine& ScriptedMachine::Press(Key key) {
  script_.emplace_back(key);
  return *this;
}

ScriptedMachine& ScriptedMachine::Paste(std::optional<std::string> text) {
  script_.emplace_back(PasteStep{std::move(text)});
  return *this;
}

ScriptedMachine& ScriptedMachine::Mouse(int row, int column, int buttons) {
  script_.emplace_back(MouseStep{row, column, buttons});
  return *this;
}

ScriptedMachine& ScriptedMachine::Click(int row, int column) {
  return Mouse(row, column, 1).Mouse(row, column, 0);
}

ScriptedMachine& ScriptedMachine::Wait(double seconds) {
  script_.emplace_back(WaitStep{-1, seconds});
  return *this;
}

ScriptedMachine& ScriptedMachine::Then(std::function<void()> action) {
  script_.emplace_back(std::move(action));
  return *this;
}

void ScriptedMachine::RunActions() {
  while (!script_.empty()) {
    auto* action = std::get_if<std::function<void()>>(&script_.front());
    if (action == nullptr) return;
    // Taken off the queue before it runs, so that an action which polls the machine or throws is
    // not met a second time.
    const std::function<void()> run = std::move(*action);
    script_.pop_front();
    run();
  }
}

void ScriptedMachine::Sleep() {
  // Pauses count as idle too: at 0.01 s a step, about 2000 virtual seconds with no input taken end
  // in ScriptExhausted.
  if (++idlePolls_ > kMaxIdlePolls) throw ScriptExhausted();
  if (script_.empty()) return;
  auto* wait = std::get_if<WaitStep>(&script_.front());
  if (wait == nullptr) return;
  clock_ += kPollSeconds;
  // The deadline is set after the first step, so Wait(0.1) lasts about 0.11 s of clock time.
  if (wait->until < 0) wait->until = clock_ + wait->seconds;
  if (clock_ >= wait->until) script_.pop_front();
}

Key ScriptedMachine::PollKey() {
  RunActions();
  if (script_.empty()) throw ScriptExhausted();
  if (const Key* key = std::get_if<Key>(&script_.front())) {
    const Key result = *key;
    script_.pop_front();
    idlePolls_ = 0;
    return result;
  }
  if (PasteStep* paste = std::get_if<PasteStep>(&script_.front())) {
    lastPaste_ = std::move(paste->text);
    script_.pop_front();
    idlePolls_ = 0;
    return Key::Paste();
  }
  // A mouse state or a pause is next, so there is no key yet.
  return Key::None();
}

bool ScriptedMachine::MouseNext() const {
  return !script_.empty() && std::holds_alternative<MouseStep>(script_.front());
}

void ScriptedMachine::WaitForInput(std::optional<double> until) {
  // Cleared before anything can throw, so one more look at a held button still answers after the
  // script has run out.
  heldRepeats_ = false;
  const double start = Timer();
  waits_.push_back({start, until});
  for (;;) {
    RunActions();
    if (script_.empty()) throw ScriptExhausted();
    // Asked before Sleep(), which may take the finished pause off the queue.
    const bool pause = std::holds_alternative<WaitStep>(script_.front());
    Sleep();
    if (!pause) return;
    const double now = Timer();
    // A clock gone back also ends the wait, since the deadline might then lie too far off.
    if (until && (now >= *until || now < start)) return;
  }
}

MouseRegisters ScriptedMachine::MouseDriver(MouseRegisters r) {
  if (!mouseInstalled_) return r;
  switch (r.ax) {
    case 0:
      return {-1, 3, r.cx, r.dx};
    case 3:
      RunActions();
      // As on the terminal, a look that could only repeat the last one sleeps until input.
      if (heldRepeats_ && !MouseNext()) WaitForInput(std::nullopt);
      // A press is taken by the first look, repeated by the second, and makes the third sleep.
      heldRepeats_ = mouse_.buttons != 0 && !MouseNext();
      if (MouseNext()) {
        mouse_ = std::get<MouseStep>(script_.front());
        script_.pop_front();
        idlePolls_ = 0;
      } else if (++idlePolls_ > kMaxIdlePolls) {
        throw ScriptExhausted();  // a loop that only looks at the mouse, and never waits
      }
      // The driver counts 8 pixels to a cell: column 75 is reported as 600.
      return {r.ax, mouse_.buttons, mouse_.column * 8, mouse_.row * 8};
    case 4:
      mouse_.column = r.cx / 8;
      mouse_.row = r.dx / 8;
      return r;
    default:
      return r;
  }
}

double ScriptedMachine::Timer() {
  return QuantiseToTicks(clock_);
}

std::string ScriptedMachine::Text(int row, int column, int length) const {
  std::string out;
  for (int c = column; c < column + length && c <= VideoPage::kColumns; ++c) {
    out += Cp437ToUtf8(page_.At(row, c).ch);
  }
  return out;
}

std::string ScriptedMachine::RowText(int row) const {
  return Text(row, 1, VideoPage::kColumns);
}

std::string ScriptedMachine::ScreenText() const {
  std::string out;
  for (int row = 1; row <= VideoPage::kRows; ++row) out += RowText(row) + "\n";
  return out;
}

std::string ScriptedMachine::AttributeGrid() const {
  std::string out;
  for (int row = 1; row <= VideoPage::kRows; ++row) {
    for (int column = 1; column <= VideoPage::kColumns; ++column) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02x", page_.At(row, column).attr);
      out += hex;
    }
    out += "\n";
  }
  return out;
}

}  // namespace quillmark
