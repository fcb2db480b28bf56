#pragma once
#include <string>

namespace quillmark {

// What the terminal is sent for speaker tones. The Linux console sounds its bell at a set
// pitch and length; other terminals know only the bell, so a run of tones (the three of the
// error tone) rings it once.
class Speaker {
 public:
  explicit Speaker(bool linuxConsole) : linuxConsole_(linuxConsole) {}

  // The bytes for one tone of `ticks` clock ticks starting at `now` (seconds); the caller
  // waits for the tone's length before the next one, as the PC speaker does.
  std::string Tone(int frequency, int ticks, double now);

  // What gives the console its own bell back when the program leaves; empty elsewhere.
  std::string Restore() const;

 private:
  bool linuxConsole_;
  double runEnds_ = -1;  // when the last tone ended
};

}  // namespace quillmark
