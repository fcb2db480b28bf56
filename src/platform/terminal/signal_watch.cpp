#include "platform/terminal/signal_watch.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/machine/failure.h"
#include "platform/terminal/terminal_modes.h"

namespace quillmark {
namespace {

// A signal handler reaches no object: what it needs lives here, written before the handlers
// are installed or through atomics.
std::atomic<int> signalPipe{-1};
std::atomic<int> emergencyTty{-1};
termios emergencyModes;

constexpr int kWatched[] = {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGTSTP, SIGCONT};
constexpr int kFatal[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// A failed write has nowhere to be reported: a full pipe already holds a wake-up, and a
// crashing program cannot do better.
void WriteQuietly(int fd, const void* bytes, std::size_t size) {
  if (::write(fd, bytes, size) < 0) return;
}

void Notify(int signal) {
  const int savedErrno = errno;
  const unsigned char byte = static_cast<unsigned char>(signal);
  const int fd = signalPipe.load();
  if (fd >= 0) WriteQuietly(fd, &byte, 1);
  errno = savedErrno;
}

// Only async-signal-safe calls: write, tcsetattr, sigaction, raise.
void RestoreAndDie(int signal) {
  const int tty = emergencyTty.exchange(-1);
  if (tty >= 0) {
    WriteQuietly(tty, kEmergencyRestore, sizeof kEmergencyRestore - 1);
    ::tcsetattr(tty, TCSANOW, &emergencyModes);
  }
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  ::sigaction(signal, &standard, nullptr);
  ::raise(signal);
}

}  // namespace

SignalWatch::SignalWatch() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) throw Failure(DosError::DeviceUnavailable);
  read_ = HostFd(fds[0]);
  write_ = HostFd(fds[1]);
  signalPipe = write_.get();

  const auto install = [this](int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    Installed entry{signal, {}};
    ::sigaction(signal, &action, &entry.previous);
    installed_.push_back(entry);
  };
  for (int signal : kWatched) install(signal, Notify, SA_RESTART);
  // The handler raises the signal again with its default action, which must not wait for
  // the handler to return.
  for (int signal : kFatal) install(signal, RestoreAndDie, SA_NODEFER | SA_RESETHAND);
}

SignalWatch::~SignalWatch() {
  for (auto it = installed_.rbegin(); it != installed_.rend(); ++it) {
    ::sigaction(it->signal, &it->previous, nullptr);
  }
  signalPipe = -1;
}

std::vector<int> SignalWatch::Take() {
  std::vector<int> signals;
  unsigned char bytes[64];
  ssize_t n;
  while ((n = ::read(read_.get(), bytes, sizeof bytes)) > 0) {
    signals.insert(signals.end(), bytes, bytes + n);
  }
  return signals;
}

void SignalWatch::ArmEmergencyRestore(int ttyFd, const termios& original) {
  emergencyTty = -1;
  emergencyModes = original;
  emergencyTty = ttyFd;
}

void SignalWatch::DisarmEmergencyRestore() {
  emergencyTty = -1;
}

}  // namespace quillmark
