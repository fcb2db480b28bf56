#pragma once
#include <exception>
#include <functional>
#include <string>

namespace quillmark {

// A failed file, disk or device operation, carrying the DOS error number (53 file not found,
// 71 disk not ready, ...) and, where there is one, the DOS path it concerned.
class Failure : public std::exception {
 public:
  explicit Failure(int number, std::string path = {});
  int number() const { return number_; }
  const std::string& path() const { return path_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  int number_;
  std::string path_;
  std::string message_;
};

// The DOS text of an error number ("File not found"), or "Unprintable error".
const char* FailureText(int number);

// Runs one step that may fail, deciding what a failure means for the command around it:
// skip the step, retry it, abandon the command, or end the program.
class FailureGuard {
 public:
  virtual ~FailureGuard() = default;
  virtual void Run(const std::function<void()>& step) = 0;
};

// Thrown to abandon the running command; the main loop catches it at the top of its pass.
struct CommandAbandoned {};

// Thrown to end the program from wherever it stands, so that every resource is released on
// the way out; main returns the exit status.
struct ProgramEnd {
  int exitStatus;
};

}  // namespace quillmark
