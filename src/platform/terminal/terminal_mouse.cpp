#include "platform/terminal/terminal_mouse.h"

#include <algorithm>

#include "platform/machine/video_page.h"

namespace quillmark {
namespace {

constexpr int kPixelsPerCell = 8;  // the driver's 640 x 200 virtual screen

}  // namespace

bool TerminalReportsMouse(std::string_view term, std::string_view qm4Mouse) {
  if (qm4Mouse == "NO") return false;
  return !term.empty() && term != "dumb" && term != "linux";
}

void TerminalMouse::Report(MouseReport report) {
  if (!present_) return;  // nobody reads them: left waiting, they would wake every wait
  report.row = std::clamp(report.row, 0, VideoPage::kRows - 1);
  report.column = std::clamp(report.column, 0, VideoPage::kColumns - 1);
  if (!pending_.empty() && pending_.back().buttons == report.buttons) {
    pending_.back() = report;
  } else {
    pending_.push_back(report);
  }
}

MouseRegisters TerminalMouse::Driver(MouseRegisters r) {
  if (!present_) return r;
  switch (r.ax) {
    case 0:
      return {-1, 3, r.cx, r.dx};  // installed, three buttons
    case 3:
      if (!pending_.empty()) {
        current_ = pending_.front();
        pending_.pop_front();
      }
      return {r.ax, current_.buttons, current_.column * kPixelsPerCell,
              current_.row * kPixelsPerCell};
    case 4:
      current_.column = std::clamp(r.cx / kPixelsPerCell, 0, VideoPage::kColumns - 1);
      current_.row = std::clamp(r.dx / kPixelsPerCell, 0, VideoPage::kRows - 1);
      // Reports not yet read came before the move: their buttons still count, their places
      // do not.
      for (MouseReport& report : pending_) {
        report.row = current_.row;
        report.column = current_.column;
      }
      return r;
    default:
      return r;  // the terminal draws its own pointer: show and hide change nothing
  }
}

}  // namespace quillmark
