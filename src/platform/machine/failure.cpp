#include "platform/machine/failure.h"

namespace quillmark {
namespace {

struct ErrorText {
  int number;
  const char* text;
};
constexpr ErrorText kErrorTexts[] = {
    {2, "Syntax error"},
    {5, "Illegal function call"},
    {24, "Device timeout"},
    {25, "Device fault"},
    {27, "Out of paper"},
    {52, "Bad file name or number"},
    {53, "File not found"},
    {54, "Bad file mode"},
    {55, "File already open"},
    {57, "Device I/O error"},
    {58, "File already exists"},
    {61, "Disk full"},
    {62, "Input past end of file"},
    {64, "Bad file name"},
    {67, "Too many files"},
    {68, "Device unavailable"},
    {70, "Permission denied"},
    {71, "Disk not ready"},
    {72, "Disk-media error"},
    {75, "Path/File access error"},
    {76, "Path not found"},
};

}  // namespace

const char* FailureText(int number) {
  for (const ErrorText& e : kErrorTexts) {
    if (e.number == number) return e.text;
  }
  return "Unprintable error";
}

Failure::Failure(int number, std::string path)
    : number_(number),
      path_(std::move(path)),
      message_("error " + std::to_string(number) + " (" + FailureText(number) + ")" +
               (path_.empty() ? "" : " " + path_)) {}

}  // namespace quillmark
