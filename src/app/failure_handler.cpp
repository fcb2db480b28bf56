/*
 * Repeats a failing step until it succeeds, is skipped or is given up, the last by exception. Run
 * sorts the failures and AskContinue puts the question; both hand what they cannot settle to
 * FatalReport, which never returns.
 */
#include "app/failure_handler.h"

#include "platform/text/cp437.h"
#include "ui/dialogs.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace quillmark {
void FailureHandler::Run(const std::function<void()>& step) {
  for (;;) {
    try {
      step();
      return;
    } catch (const Failure& failure) {
      if (!armed_) throw;
      if (failure.error() == DosError::FileNotFound) return;
      // FatalReport throws, so only DiskNotReady gets as far as the prompt.
      if (failure.error() != DosError::DiskNotReady) FatalReport(failure.error());
      if (!AskContinue()) throw CommandAbandoned{};
    }
  }
}

bool FailureHandler::AskContinue() {
  const char drive = driveLetter_.empty() ? ' ' : UpperCase(driveLetter_[0]);
  // Noted before the prompt is drawn, so the drive counts even if drawing fails; asking about A
  // twice keeps one A.
  if (drive != ' ' && promptedDrives_.find(drive) == std::string::npos) promptedDrives_ += drive;
  // A failure while the prompt itself is up is not asked about again: it is fatal.
  try {
    ErrorTone(console_);
    using namespace colours;
    DrawWindow(console_, {12, 5, 14, 75}, {FrameStyle::DoubleHorizontal, Shadow::BelowLeft},
               {kYellow, kRed}, "");
    const std::string key =
        KeyPrompt(console_, 13, 0, {kWhite, kRed},
                  "Disk not found in drive " + driveLetter_ + "! -- [C]ontinue [A]bort");
    // Only C or c retries; whatever else KeyPrompt returns abandons the command.
    return UpperCase(key) == "C";
  } catch (const Failure& failure) {
    FatalReport(failure.error());
  }
}

void FailureHandler::FatalReport(DosError error) {
  console_.Cls();
  console_.Print("Error  " + std::to_string(ErrorNumber(error)) + " found in line # 0 ");
  console_.Locate(2, 1);
  console_.Print("Please make a note of this error and inform author of problem.");
  console_.Locate(3, 1);
  console_.ShowCursor(6);
  throw ProgramEnd{1};
}

}  // namespace quillmark
