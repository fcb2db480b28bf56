#include "ui/wait_for_key.h"

#include "ui/screen.h"

namespace quillmark {
namespace {

Key Wait(Console& console, const std::function<bool()>& keepWaiting, bool takesPastes) {
  for (;;) {
    const Key key = console.machine().PollKey();
    if (key.kind == Key::Kind::Paste && !takesPastes) {
      ErrorTone(console);
    } else if (!key.IsNone() || !keepWaiting()) {
      return key;
    }
  }
}

bool Forever() {
  return true;
}

}  // namespace

Key WaitForKey(Console& console, const std::function<bool()>& keepWaiting) {
  return Wait(console, keepWaiting, false);
}

Key WaitForKey(Console& console) {
  return Wait(console, Forever, false);
}

Key WaitForKeyOrPaste(Console& console) {
  return Wait(console, Forever, true);
}

}  // namespace quillmark
