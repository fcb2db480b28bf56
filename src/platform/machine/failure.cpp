#include "platform/machine/failure.h"

namespace quillmark {
namespace {

struct ErrorText {
  DosError error;
  const char* text;
};
constexpr ErrorText kErrorTexts[] = {
    {DosError::SyntaxError, "Syntax error"},
    {DosError::IllegalFunctionCall, "Illegal function call"},
    {DosError::DeviceTimeout, "Device timeout"},
    {DosError::DeviceFault, "Device fault"},
    {DosError::OutOfPaper, "Out of paper"},
    {DosError::BadFileNameOrNumber, "Bad file name or number"},
    {DosError::FileNotFound, "File not found"},
    {DosError::BadFileMode, "Bad file mode"},
    {DosError::FileAlreadyOpen, "File already open"},
    {DosError::DeviceIoError, "Device I/O error"},
    {DosError::FileAlreadyExists, "File already exists"},
    {DosError::DiskFull, "Disk full"},
    {DosError::InputPastEnd, "Input past end of file"},
    {DosError::BadFileName, "Bad file name"},
    {DosError::TooManyFiles, "Too many files"},
    {DosError::DeviceUnavailable, "Device unavailable"},
    {DosError::PermissionDenied, "Permission denied"},
    {DosError::DiskNotReady, "Disk not ready"},
    {DosError::DiskMediaError, "Disk-media error"},
    {DosError::PathFileAccessError, "Path/File access error"},
    {DosError::PathNotFound, "Path not found"},
};

}  // namespace

const char* FailureText(DosError error) {
  for (const ErrorText& e : kErrorTexts) {
    if (e.error == error) return e.text;
  }
  return "Unprintable error";
}

Failure::Failure(DosError error, std::string path, std::string reason)
    : error_(error),
      path_(std::move(path)),
      reason_(std::move(reason)),
      message_("error " + std::to_string(number()) + " (" + FailureText(error) + ")" +
               (path_.empty() ? "" : " " + path_) + (reason_.empty() ? "" : ": " + reason_)) {}

}  // namespace quillmark
