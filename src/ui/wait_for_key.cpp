/*
 * The public waits share one loop in Wait, which polls the machine, asks a predicate after an
 * empty poll and then sleeps; they differ in predicate, wake-up time and whether a paste is
 * accepted.
 */
#include "ui/wait_for_key.h"

#include <optional>

#include "ui/screen.h"

namespace quillmark {
namespace {

Key Wait(Console& console, const std::function<bool()>& keepWaiting, std::optional<double> until,
         bool takesPastes) {
  Machine& machine = console.machine();
  for (;;) {
    const Key key = machine.PollKey();
    if (key.kind == Key::Kind::Paste && !takesPastes) {
      ErrorTone(console);
    } else if (!key.IsNone() || !keepWaiting()) {
      return key;
    }
    // A refused paste is followed by another poll at once, without sleeping.
    if (key.IsNone()) machine.WaitForInput(until);
  }
}

bool Forever() {
  return true;
}

}  // namespace

Key WaitForKey(Console& console, const std::function<bool()>& keepWaiting) {
  return Wait(console, keepWaiting, std::nullopt, false);
}

Key WaitForKey(Console& console) {
  return Wait(console, Forever, std::nullopt, false);
}

Key WaitForKeyUntil(Console& console, double until) {
  Machine& machine = console.machine();
  const double start = machine.Timer();
  const auto beforeTheTime = [&] {
    const double now = machine.Timer();
    // Past midnight the timer reads less than `start`, and `now < until` alone could hold for
    // hours more.
    return now < until && now >= start;
  };
  return Wait(console, beforeTheTime, until, false);
}

Key WaitForKeyOrPaste(Console& console) {
  return Wait(console, Forever, std::nullopt, true);
}

}  // namespace quillmark
