#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/machine/key.h"
#include "platform/machine/video_page.h"

namespace quillmark {

// The four registers of a mouse driver call (function number in ax).
struct MouseRegisters {
  int ax = 0;
  int bx = 0;
  int cx = 0;
  int dx = 0;
};

struct CalendarDate {
  int year = 1980;
  int month = 1;
  int day = 1;
  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// The machine the program runs on: the text page, keyboard, mouse driver, speaker, clock,
// environment and command processor. Drives, files and printer ports are separate services.
class Machine {
 public:
  virtual ~Machine() = default;

  virtual VideoPage& Video() = 0;

  // Shows what the page holds now. A wait for input presents by itself before it sleeps.
  virtual void Present() = 0;

  // One keyboard poll; consumes the key. Never waits: a loop that finds nothing sleeps in
  // WaitForInput.
  virtual Key PollKey() = 0;

  // Sleeps until input waits to be read (a key, a paste, a mouse report), or, with `until`,
  // until the timer reads `until` or has passed midnight since the call. Nothing else wakes
  // the program for long: a resize is redrawn and the wait goes on; a terminating signal
  // throws ProgramInterrupted. Loops with a timing of their own (a turning prompt) pass its
  // next step; the others sleep until the user does something.
  virtual void WaitForInput(std::optional<double> until) = 0;

  // The text of the paste the last PollKey returned as Key::Paste(): CP437 characters 32-255,
  // its closing line ends left off. Nothing when the paste held what no field takes as typed:
  // a line end inside it or another control character, a character CP437 lacks.
  virtual std::optional<std::string> PastedText() const = 0;

  // Throws ProgramInterrupted when a signal has asked the program to end, and again at every
  // call after that, so that a wait far from the keyboard (a printer that takes its time) ends
  // the program in order, and a wait left on the way out does not start again. Returns at
  // once otherwise; a machine without signals never throws.
  virtual void ThrowIfInterrupted() {}

  // Mouse driver functions 0-4 (reset, show, hide, status, move to), registers in and out.
  // The status reads what has come and does not wait, but for a status that could only
  // repeat itself: with a button held, nothing new and no wait since a status that found
  // nothing new either, it sleeps until input comes, so that a loop acting on a held button
  // (a menu title held down reopens its menu) goes at the user's pace.
  virtual MouseRegisters MouseDriver(MouseRegisters registers) = 0;

  // One speaker tone of `ticks` clock ticks (1/18.2 s each).
  virtual void Tone(int frequency, int ticks) = 0;

  // Seconds since midnight, advancing in clock ticks of 1/18.2 s.
  virtual double Timer() = 0;
  virtual CalendarDate Today() = 0;

  // The process environment as "NAME=value" strings, in their stored order.
  virtual const std::vector<std::string>& EnvironmentStrings() const = 0;
  // The arguments of the command line joined by single blanks.
  virtual std::string CommandTail() const = 0;

  // Runs a command line through the command processor, or an interactive one for an empty
  // line, with the terminal handed over; returns when it ends.
  virtual void RunCommandProcessor(const std::string& commandLine) = 0;
};

}  // namespace quillmark
