#pragma once
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/host_fd.h"
#include "platform/printer/printer_wait.h"

namespace quillmark {

// One run of a program that takes a print job on its standard input: a print command through
// /bin/sh, a run of quillmark-spool or of quillmark-render. It runs in a process group of its
// own, with SIGPIPE back at its default, so that a run waited for in vain is ended with
// everything it started; its errors are kept in memory, to say why it failed, and its output
// goes to /dev/null unless it is kept as its answer, so that neither ever reaches the screen.
// A reading end of its input is kept, so that what it left unread can be counted, and a
// descriptor that becomes readable when it ends. A run dropped before its end was waited for
// is killed with its process group.
class PrintProcess {
 public:
  enum class Output { Discarded, Kept };

  // The exit status Wait returns for a run that a signal ended.
  static constexpr int kKilled = -1;

  // Runs `arguments` (the program's path first), its input a pipe that Write fills, or the
  // file `input` when one is given. Throws Failure 25 (device fault), naming the program,
  // when it cannot be started.
  explicit PrintProcess(const std::vector<std::string>& arguments,
                        Output output = Output::Discarded, HostFd input = {});
  PrintProcess(const PrintProcess&) = delete;
  PrintProcess& operator=(const PrintProcess&) = delete;
  ~PrintProcess();

  bool Ended() const;
  bool Taking() const { return static_cast<bool>(input_); }
  // Throws Failure 25 when the program has ended or takes nothing within the deadline of
  // `wait`, 57 on an I/O error.
  void Write(std::string_view bytes, const PrinterWait& wait);
  void EndInput() { input_.Close(); }
  // Closes the input and waits for the program to end: its exit status, or kKilled. Throws
  // Failure 25 when it does not end within the deadline of `wait`.
  int Wait(const PrinterWait& wait);
  // Waits as Wait does and throws Failure 25 when the job failed: the program left bytes
  // unread, exited with a status other than 0 or was killed. The failure's reason says which,
  // in the words of the program's last line of errors where it wrote one.
  void Finish(const PrinterWait& wait);
  // Why a run that ended with `status` failed: the last line of errors the program wrote, or
  // else its exit status or signal in words.
  std::string FailureReason(int status);

  // The next line of the kept answer, without its end; nothing when the program ended without
  // writing one. Throws Failure 25 when neither happens within the deadline of `wait`.
  std::optional<std::string> NextLine(const PrinterWait& wait);
  // What is left of the kept answer, all of it once Finish has returned.
  std::string Answer();

 private:
  // Adds what the answer's pipe holds now to answer_; false once the pipe is at its end.
  bool ReadAnswer();

  HostFd input_;
  HostFd unread_;
  HostFd errors_;
  HostFd exit_;
  HostFd output_;
  std::string answer_;
  pid_t pid_ = 0;
  bool reaped_ = false;
  int exitStatus_ = kKilled;
};

// Finishes the run in `job`, if there is one, as Finish does, and lets it go whether it
// finished or threw.
void FinishAndRelease(std::optional<PrintProcess>& job, const PrinterWait& wait);

}  // namespace quillmark
