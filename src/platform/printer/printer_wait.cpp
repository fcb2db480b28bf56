#include "platform/printer/printer_wait.h"

#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/machine/failure.h"
#include "platform/machine/host_fd.h"

namespace quillmark {
namespace {

// Holds SIGPIPE back in this thread while a printer is written, and takes back the signal a
// closed pipe raised: the write then simply fails (EPIPE), and the signal's disposition stays
// what it was for the rest of the program and for the command processor it starts.
class SigpipeHeld {
 public:
  SigpipeHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &saved_);
    sigset_t pending;
    sigpending(&pending);
    alreadyPending_ = sigismember(&pending, SIGPIPE) == 1;
  }
  ~SigpipeHeld() {
    const timespec now{0, 0};
    if (!alreadyPending_) sigtimedwait(&pipe_, nullptr, &now);
    pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
  }
  SigpipeHeld(const SigpipeHeld&) = delete;
  SigpipeHeld& operator=(const SigpipeHeld&) = delete;

 private:
  sigset_t pipe_;
  sigset_t saved_;
  bool alreadyPending_ = false;
};

}  // namespace

void ThrowPrinterError(int error) {
  throw Failure(error == EIO ? DosError::DeviceIoError : DosError::DeviceFault, {},
                std::strerror(error));
}

std::string WaitedInVain(const PrinterWait& wait) {
  const auto seconds = std::chrono::ceil<std::chrono::seconds>(wait.deadline).count();
  return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

bool PollWithin(std::span<pollfd> watched, const PrinterWait& wait) {
  using namespace std::chrono;
  const steady_clock::time_point end = steady_clock::now() + wait.deadline;
  for (;;) {
    wait.checkInterruption();
    const auto left = ceil<milliseconds>(end - steady_clock::now());
    if (left <= milliseconds::zero()) return false;
    const int ready = ::poll(watched.data(), watched.size(),
                             static_cast<int>(std::min(left, kPrinterWaitSlice).count()));
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) ThrowPrinterError(errno);
  }
}

void WriteWithin(int fd, std::string_view bytes, const PrinterWait& wait, int goneFd) {
  const SigpipeHeld held;
  while (!bytes.empty()) {
    const ssize_t written =
        RetryInterrupted([&] { return ::write(fd, bytes.data(), bytes.size()); });
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written == 0) ThrowPrinterError(EIO);  // took nothing, as a full disk does
    if (errno != EAGAIN) ThrowPrinterError(errno);
    pollfd watched[] = {{fd, POLLOUT, 0}, {goneFd, POLLIN, 0}};
    if (!PollWithin(watched, wait))
      throw Failure(DosError::DeviceFault, {}, "took nothing for " + WaitedInVain(wait));
    if ((watched[1].revents & POLLIN) != 0)
      throw Failure(DosError::DeviceFault, {}, "ended before it took the whole job");
  }
}

}  // namespace quillmark
