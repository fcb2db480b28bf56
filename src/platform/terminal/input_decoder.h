#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/key.h"

namespace quillmark {

// The mouse as one terminal report leaves it: the 0-based cell and the driver's button mask
// (1 left, 2 right, 4 middle).
struct MouseReport {
  int row = 0;
  int column = 0;
  int buttons = 0;
  friend bool operator==(const MouseReport&, const MouseReport&) = default;
};

using InputEvent = std::variant<Key, MouseReport>;

// Turns the bytes a terminal sends into DOS keys and mouse states. Pure: bytes and the time
// they arrived go in, events come out; the clock only decides when a lone Esc is a key.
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
  // Implementation state, owned by the decoder's source file.
  double escapeDelay_;
  std::string pending_;
  double pendingSince_ = 0;
  std::string utf8_;
  int buttons_ = 0;
  std::string events_;  // replaced freely by the implementation
};

}  // namespace quillmark
