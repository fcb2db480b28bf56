#pragma once
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace quillmark {

// What the terminal is sent for speaker tones. The Linux console sounds its bell at a set
// pitch and length, and goes on while the program does; other terminals know only the bell,
// so a run of tones (the three of the error tone) rings it once. Nobody waits for a tone:
// the tones of a run are sent when their turn comes, and a tone that repeats one of the run
// still sounding joins it, so keys refused in a flood sound one error tone, not a queue.
class Speaker {
 public:
  explicit Speaker(bool linuxConsole) : linuxConsole_(linuxConsole) {}

  // A tone of `ticks` clock ticks asked for at `now` (seconds), to sound after the tones of
  // the run before it. Returns the bytes due now.
  std::string Tone(int frequency, int ticks, double now);

  // The bytes of the tones whose turn has come by `now`.
  std::string Due(double now);

  // When the next tone's turn comes, if one waits.
  std::optional<double> Deadline() const;

  // What gives the console its own bell back when the program leaves; empty elsewhere.
  std::string Restore() const;

 private:
  struct Pitch {
    int frequency;
    int ticks;
    friend bool operator==(const Pitch&, const Pitch&) = default;
  };
  struct Waiting {
    double start;
    std::string bytes;
  };

  bool linuxConsole_;
  std::vector<Pitch> run_;  // the tones of the run sounding or waiting
  double runEnds_ = -1;     // when the run's last tone ends
  std::deque<Waiting> waiting_;
};

}  // namespace quillmark
