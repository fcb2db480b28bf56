#pragma once

// How the program reports what went wrong, and what is not there, layer by layer.
//
// - The platform (machine, disk, printer, terminal): an operation that fails throws
//   Failure{DosError}, with the DOS path it concerned where there is one. Where DOS itself
//   answers "not there" without an error (find first's carry flag, get file attributes), the
//   platform's DOS service answers the same in its result.
// - A DOS error is named by its DosError enumerator, never by its number; the number
//   (ErrorNumber, Failure::number) is only what a screen or a report prints.
// - Above the platform (dos, records, ui, catalogue, labels, config, shell): something that
//   may not be there is a std::optional, never a -1, an empty text or a bool beside an
//   out-parameter. Below the failure policy a Failure passes through unchanged: a layer
//   catches one only to name the file it concerned, or to tidy up and throw it on.
// - What a failure means for the running command is decided in one place: a step that may
//   fail runs through a FailureGuard, which skips it, runs it again, abandons the command or
//   ends the program. The shell's FailureHandler is that policy (the Continue/Abort prompt
//   and the fatal report); commands receive the FailureGuard interface.
// - The only other exceptions are the control-flow ones, declared together in
//   platform/machine/control_flow.h: CommandAbandoned, ProgramEnd, ProgramInterrupted, and
//   NoTerminal, the one refusal to start.

#include <exception>
#include <functional>
#include <string>

namespace quillmark {

// The DOS error numbers the program meets, named. The number itself is what the screen shows
// (the fatal report's "Error  71 found ..."), so each enumerator keeps DOS's own value.
enum class DosError {
  SyntaxError = 2,
  IllegalFunctionCall = 5,
  DeviceTimeout = 24,
  DeviceFault = 25,
  OutOfPaper = 27,
  BadFileNameOrNumber = 52,
  FileNotFound = 53,
  BadFileMode = 54,
  FileAlreadyOpen = 55,
  DeviceIoError = 57,
  FileAlreadyExists = 58,
  DiskFull = 61,
  InputPastEnd = 62,
  BadFileName = 64,
  TooManyFiles = 67,
  DeviceUnavailable = 68,
  PermissionDenied = 70,
  DiskNotReady = 71,
  DiskMediaError = 72,
  PathFileAccessError = 75,
  PathNotFound = 76,
};

// The number of `error`, as the screen and the reports print it.
constexpr int ErrorNumber(DosError error) {
  return static_cast<int>(error);
}

// A failed file, disk or device operation, carrying its DOS error and, where there is one,
// the DOS path it concerned and why it failed in more words than the DOS error has (the
// host's reason, "the command exited with status 1", "No space left on device"; an archive
// that is encrypted), for the command-line tools to say; the screens show the DOS error alone.
class Failure : public std::exception {
 public:
  explicit Failure(DosError error, std::string path = {}, std::string reason = {});
  DosError error() const { return error_; }
  int number() const { return ErrorNumber(error_); }
  const std::string& path() const { return path_; }
  const std::string& reason() const { return reason_; }
  // The same failure, naming `path` as the one it concerned; the reason stays.
  Failure At(std::string path) const { return Failure(error_, std::move(path), reason_); }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  DosError error_;
  std::string path_;
  std::string reason_;
  std::string message_;
};

// The DOS text of an error ("File not found"), or "Unprintable error".
const char* FailureText(DosError error);

// Runs one step that may fail, deciding what a failure means for the command around it:
// skip the step, retry it, abandon the command, or end the program.
class FailureGuard {
 public:
  virtual ~FailureGuard() = default;
  virtual void Run(const std::function<void()>& step) = 0;
};

}  // namespace quillmark
