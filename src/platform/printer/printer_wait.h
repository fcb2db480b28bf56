#pragma once
#include <poll.h>

#include <chrono>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace quillmark {

// How long a printer that takes nothing is waited for before it counts as at fault: a printer
// off line, a device that stopped taking bytes, a print command that does not end.
constexpr std::chrono::milliseconds kPrinterDeadline = std::chrono::seconds(30);

// How long a printer wait goes on before it looks again whether the program is to end.
constexpr std::chrono::milliseconds kPrinterWaitSlice{100};

// How a printer is waited for: the deadline, and the check made between the slices of every
// wait, which throws (ProgramInterrupted) when a signal has asked the program to end, so that
// a stalled printer never keeps the program from ending in order.
struct PrinterWait {
  std::chrono::milliseconds deadline = kPrinterDeadline;
  std::function<void()> checkInterruption = [] {};
};

// Polls `watched` in slices until one of them is ready, making the interruption check before
// every slice. False when nothing was ready within the deadline.
bool PollWithin(std::span<pollfd> watched, const PrinterWait& wait);

// Writes all of `bytes` to a printer's descriptor, opened without blocking, waiting for it
// while it takes nothing, with SIGPIPE held back so that a reader that has gone is a failure
// and not the end of the program. `goneFd`, when not -1, becomes readable when the reader has
// gone for good (a print command that has ended). Throws Failure 57 on an I/O error, 25
// (device fault) on any other failure: a closed pipe, a reader gone, and nothing taken within
// the deadline.
void WriteWithin(int fd, std::string_view bytes, const PrinterWait& wait, int goneFd = -1);

// Throws Failure 57 for EIO, 25 (device fault) for any other errno, the errno's text its
// reason.
[[noreturn]] void ThrowPrinterError(int error);

// How long `wait` waits, in words for a failure's reason: "30 seconds".
std::string WaitedInVain(const PrinterWait& wait);

}  // namespace quillmark
