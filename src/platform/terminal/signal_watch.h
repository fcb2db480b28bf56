#pragma once
#include <signal.h>
#include <termios.h>

#include <vector>

#include "platform/machine/host_fd.h"

namespace quillmark {

// Turns the signals that end, stop, resume or resize the program into bytes on a pipe, which
// the wait for input watches beside the terminal: the program then acts on them in its own
// time. While it lives, fatal signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) put the
// terminal back as far as a signal handler can before the signal takes its default course.
class SignalWatch {
 public:
  // Throws Failure 68 when the pipe cannot be made.
  SignalWatch();
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  // The descriptor that becomes readable when a signal has arrived.
  int fd() const { return read_.get(); }
  // The signals that arrived since the last call, in order.
  std::vector<int> Take();

  // What a fatal signal restores: the terminal's descriptor and the modes it had before the
  // program changed them. Disarmed while the terminal is handed over or left.
  static void ArmEmergencyRestore(int ttyFd, const termios& original);
  static void DisarmEmergencyRestore();

 private:
  struct Installed {
    int signal;
    struct sigaction previous;
  };
  HostFd read_;
  HostFd write_;
  std::vector<Installed> installed_;
};

}  // namespace quillmark
