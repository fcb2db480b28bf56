#pragma once
#include <functional>
#include <string>

#include "platform/machine/control_flow.h"
#include "platform/machine/failure.h"
#include "ui/console.h"

namespace quillmark {

// The program's one handler for failed file, disk and printer operations once a disk read
// has armed it: file not found skips the failing step, disk not ready asks to Continue
// (run the step again) or Abort (abandon the command), anything else ends the program with
// the fatal report. Unarmed, a failure passes through to end the program with a short report.
class FailureHandler : public FailureGuard {
 public:
  // driveLetter is read when the disk prompt is shown, so it names the drive in use then.
  FailureHandler(Console& console, const std::string& driveLetter)
      : console_(console), driveLetter_(driveLetter) {}

  void Arm() { armed_ = true; }
  bool armed() const { return armed_; }
  // The drives the disk prompt has asked about, each letter once, in the order asked.
  const std::string& promptedDrives() const { return promptedDrives_; }

  // Runs step under the rules above. Throws CommandAbandoned on Abort, ProgramEnd after the
  // fatal report, and the Failure itself while unarmed.
  void Run(const std::function<void()>& step) override;

  // The fatal report for `error`: the screen cleared, the error's number and a request to
  // report it, and the program ends (throws ProgramEnd with status 1).
  [[noreturn]] void FatalReport(DosError error);

 private:
  // True to run the failing step again, false to abandon the command.
  bool AskContinue();

  Console& console_;
  const std::string& driveLetter_;
  bool armed_ = false;
  std::string promptedDrives_;
};

}  // namespace quillmark
