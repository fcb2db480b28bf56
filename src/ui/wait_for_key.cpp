#include "ui/wait_for_key.h"

namespace quillmark {

Key WaitForKey(Console& console, const std::function<bool()>& keepWaiting) {
  for (;;) {
    const Key key = console.machine().PollKey();
    if (!key.IsNone() || !keepWaiting()) return key;
  }
}

Key WaitForKey(Console& console) {
  return WaitForKey(console, [] { return true; });
}

}  // namespace quillmark
