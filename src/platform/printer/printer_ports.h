#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printer/printer_target.h"

namespace quillmark {

// The working directory of the process; "." when it cannot be known.
std::string ProcessWorkingDirectory();

// The target that a port set to `text` prints to (see MakePrinterTarget): a virtual printer
// draws with the quillmark-render beside the program, or the one QM4_RENDER names in
// `environment`; a print queue is reached through the installed quillmark-spool, or the one
// QM4_SPOOL names; a relative file path is taken from `workingDirectory`.
std::unique_ptr<PrinterTarget> OpenPrinterTarget(
    const std::string& text, const std::vector<std::string>& environment,
    const std::string& workingDirectory = ProcessWorkingDirectory(),
    const std::vector<PrinterTargetMaker>& makers = {}, const PrinterWait& wait = {});

// The two printer ports, LPT1 and LPT2, and what each one is on the host, read from the
// environment: QM4_LPT1 and QM4_LPT2 hold a target text (see MakePrinterTarget); unset, the
// port prints to the file LPT1.PRN or LPT2.PRN in the working directory. Each target is
// opened as OpenPrinterTarget opens it.
//
//   PrinterPorts ports(machine.EnvironmentStrings());            // the real ports
//   PrinterPorts ports(environment, ".", {makeOwnForm});          // a target form asked first
//   PrinterPorts ports(environment, {}, {kPrinterDeadline, check}); // waits that a signal ends
//   ports.SetPort(1, std::move(target));                          // a port put elsewhere
class PrinterPorts {
 public:
  explicit PrinterPorts(const std::vector<std::string>& environment,
                        std::vector<PrinterTargetMaker> makers = {}, const PrinterWait& wait = {});
  PrinterPorts(const std::vector<std::string>& environment, const std::string& workingDirectory,
               std::vector<PrinterTargetMaker> makers = {}, const PrinterWait& wait = {});

  // The target of port 1 or 2; nullptr for any other port, which has no device.
  PrinterTarget* Port(int port);
  // The target of port 1 or 2; throws Failure 68 (device unavailable) for any other port.
  PrinterTarget& Target(int port);
  // Puts port 1 or 2 elsewhere; its setting stays the text it was read with.
  void SetPort(int port, std::unique_ptr<PrinterTarget> target);
  // The text port 1 or 2 was set to: QM4_LPT1's or QM4_LPT2's, else "LPT1.PRN" or "LPT2.PRN";
  // empty for any other port.
  std::string Setting(int port) const;

  // The BIOS status byte of printer `biosPort` (0 for LPT1, as INT 17h numbers them);
  // kPrinterNotSelected for a port with no device.
  std::uint8_t BiosStatus(int biosPort);

 private:
  std::array<std::unique_ptr<PrinterTarget>, 2> targets_;
  std::array<std::string, 2> settings_;
};

// An output channel to a printer target, opened the way the program opens a printer: bytes
// are gathered in a buffer of the size given and sent on when it is full, on Flush and on
// Close. Closing ends the print job (a command target then runs its job, a file target is
// closed).
//
//   PrinterChannel channel;
//   channel.Open(ports.Target(1), 240);
//   channel.HintJob({.stock = 3});         // the labels are 3.5" diskette labels
//   channel.Write("label line\r\n");      // may throw Failure 25, 57 ... when the buffer goes
//   channel.Flush();                      // everything written so far goes to the printer
//   channel.EndJob();                     // ... and the job is complete
//   channel.Close();
class PrinterChannel {
 public:
  static constexpr std::size_t kDefaultBufferSize = 128;

  PrinterChannel() = default;
  PrinterChannel(const PrinterChannel&) = delete;
  PrinterChannel& operator=(const PrinterChannel&) = delete;
  // Closes the channel; a failure then is not reported, nor an interrupted wait.
  ~PrinterChannel();

  // Opens on `target`, closing the channel first if it is open. Sends nothing and does not
  // test the printer; `target` must outlive the channel.
  void Open(PrinterTarget& target, std::size_t bufferSize = kDefaultBufferSize);
  bool IsOpen() const { return target_ != nullptr; }

  // Called before every hand-over to the printer (its opening, a write, the end of a job and
  // the wait for a print command), each of which can wait on a slow printer: the screen must
  // show by then what the program has written for it.
  void SetBeforeBlocking(std::function<void()> hook) { beforeBlocking_ = std::move(hook); }

  // Throws Failure 52 when the channel is not open, and what the target throws when a full
  // buffer is sent; the bytes of a buffer that failed are dropped with it.
  void Write(std::string_view bytes);
  // Tells the port about the job the next write starts (PrinterTarget::HintJob); sends
  // nothing. Throws Failure 52 when the channel is not open.
  void HintJob(const PrintJobHint& hint);
  // Sends on what the buffer holds. Throws as Write does.
  void Flush();
  // Flushes and ends the print job, so that a spooler or the virtual printer takes it now;
  // the channel stays open and the next write starts a new job. Throws as Write does.
  void EndJob();
  // Flushes and ends the print job; the channel is closed even when that fails. Nothing
  // happens on a closed channel.
  void Close();

 private:
  void BeforeBlocking() const;

  PrinterTarget* target_ = nullptr;
  std::size_t bufferSize_ = kDefaultBufferSize;
  std::string buffer_;
  std::function<void()> beforeBlocking_;
};

}  // namespace quillmark
