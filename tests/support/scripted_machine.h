#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/machine/failure.h"
#include "platform/machine/machine.h"

namespace quillmark {

// Thrown when the program polls for input after the script has run out, so that no test
// can hang waiting for a key that will never come.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the key script is used up") {}
};

// One wait for input: the timer's reading when it began and the deadline it was given.
struct RecordedWait {
  double at;
  std::optional<double> until;
};

struct RecordedTone {
  int frequency;
  int ticks;
  friend bool operator==(const RecordedTone&, const RecordedTone&) = default;
};

// The machine for tests: input comes from a script of keys, mouse states and pauses; the
// clock is virtual and advances only while the program waits for input, in steps of
// kPollSeconds, through the script's pauses; tones and commands are recorded instead of run.
class ScriptedMachine : public Machine {
 public:
  static constexpr double kPollSeconds = 0.01;  // one step of the virtual clock in a wait

  ScriptedMachine();

  // The script, consumed in order. Mouse positions are 0-based cells, as the driver reports
  // them; buttons is the driver's mask (1 left, 2 right, 4 middle).
  ScriptedMachine& Keys(std::string_view characters);  // each byte one character key
  ScriptedMachine& Press(Key key);
  // A paste from the terminal, its text as Machine::PastedText() gives it.
  ScriptedMachine& Paste(std::optional<std::string> text);
  ScriptedMachine& Mouse(int row, int column, int buttons);
  ScriptedMachine& Click(int row, int column);  // a left press then a release in one cell
  ScriptedMachine& Wait(double seconds);
  // Something that happens in the world at this point of the script (a disk inserted, a
  // printer switched on), run when a poll reaches it.
  ScriptedMachine& Then(std::function<void()> action);

  void SetEnvironment(std::vector<std::string> strings) { environment_ = std::move(strings); }
  void SetCommandTail(std::string tail) { commandTail_ = std::move(tail); }
  void SetToday(CalendarDate date) { today_ = date; }
  void SetClock(double seconds) { clock_ = seconds; }
  void SetMouseInstalled(bool installed) { mouseInstalled_ = installed; }

  // What the program did.
  const std::vector<RecordedTone>& tones() const { return tones_; }
  void ClearTones() { tones_.clear(); }
  const std::vector<std::string>& commandsRun() const { return commandsRun_; }
  const std::vector<RecordedWait>& waits() const { return waits_; }
  bool scriptDone() const { return script_.empty(); }

  // The page as 25 lines of UTF-8 text, each ending in a line feed.
  std::string ScreenText() const;
  // One row (1-based) as UTF-8, and a range of its cells.
  std::string RowText(int row) const;
  std::string Text(int row, int column, int length) const;
  // The page's attributes as 25 lines of 80 two-digit hex values.
  std::string AttributeGrid() const;

  VideoPage& Video() override { return page_; }
  void Present() override {}
  Key PollKey() override;
  // Returns at once when the script's next step is input; sleeps through a pause, until it
  // ends or the clock reads `until`. Throws ScriptExhausted when the script is used up.
  void WaitForInput(std::optional<double> until) override;
  std::optional<std::string> PastedText() const override { return lastPaste_; }
  MouseRegisters MouseDriver(MouseRegisters registers) override;
  void Tone(int frequency, int ticks) override { tones_.push_back({frequency, ticks}); }
  double Timer() override;
  CalendarDate Today() override { return today_; }
  const std::vector<std::string>& EnvironmentStrings() const override { return environment_; }
  std::string CommandTail() const override { return commandTail_; }
  // Records the command line; throws the failure set by FailCommandProcessor, as a command
  // processor that cannot be started does.
  void RunCommandProcessor(const std::string& commandLine) override {
    commandsRun_.push_back(commandLine);
    if (commandProcessorFailure_) throw Failure(*commandProcessorFailure_);
  }
  void FailCommandProcessor(DosError error) { commandProcessorFailure_ = error; }

 private:
  struct MouseStep {
    int row, column, buttons;
  };
  struct WaitStep {
    double until = -1;  // set when the pause starts
    double seconds;
  };
  struct PasteStep {
    std::optional<std::string> text;
  };
  using Step = std::variant<Key, MouseStep, WaitStep, PasteStep, std::function<void()>>;

  // Runs the actions at the front of the script.
  void RunActions();

  // One step of the clock in a wait: through the pause at the front of the script. Throws
  // ScriptExhausted after too many looks that found nothing.
  void Sleep();
  bool MouseNext() const;  // the script's next step is a mouse state

  VideoPage page_;
  std::deque<Step> script_;
  double clock_ = 12 * 3600.0;
  CalendarDate today_{2026, 12, 20};
  std::vector<std::string> environment_;
  std::string commandTail_;
  std::vector<RecordedTone> tones_;
  std::vector<RecordedWait> waits_;
  std::optional<std::string> lastPaste_;
  std::vector<std::string> commandsRun_;
  std::optional<DosError> commandProcessorFailure_;
  bool mouseInstalled_ = true;
  MouseStep mouse_{0, 0, 0};
  long idlePolls_ = 0;
  bool heldRepeats_ = false;  // the last mouse look found a button held and nothing new
};

}  // namespace quillmark
