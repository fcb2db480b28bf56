/*
 * Maps LPT1 and LPT2 to host targets chosen by the environment, and buffers the program's output
 * on its way to one of them. PrinterPorts makes and owns both targets; a PrinterChannel borrows
 * one between Open and Close. Bytes gather in the channel's buffer, Flush hands them to the
 * target, and ending the job follows a flush so that no buffered byte misses its job.
 */
#include "platform/printer/printer_ports.h"

#include <unistd.h>

#include <climits>
#include <functional>

#include "platform/machine/control_flow.h"
#include "platform/machine/environment.h"
#include "platform/machine/failure.h"
#include "platform/printer/render_tool.h"
#include "platform/printer/spool_tool.h"

namespace quillmark {
namespace {

// The value of the variable `name` in `environment`, or `otherwise` when it is not set.
std::string Value(const std::vector<std::string>& environment, const std::string& name,
                  const std::function<std::string()>& otherwise) {
  // A value that is found wins even when it is empty; the fallback is a function so that it runs
  // only when needed.
  if (std::optional<std::string> value = EnvironmentValue(environment, name)) return *value;
  return otherwise();
}

}  // namespace

std::string ProcessWorkingDirectory() {
  char buffer[PATH_MAX];
  return ::getcwd(buffer, sizeof buffer) ? buffer : ".";
}

std::unique_ptr<PrinterTarget> OpenPrinterTarget(const std::string& text,
                                                 const std::vector<std::string>& environment,
                                                 const std::string& workingDirectory,
                                                 const std::vector<PrinterTargetMaker>& makers,
                                                 const PrinterWait& wait) {
  return MakePrinterTarget(text, workingDirectory, RenderToolFor(environment),
                           Value(environment, "QM4_SPOOL", InstalledSpoolTool), makers, wait);
}

PrinterPorts::PrinterPorts(const std::vector<std::string>& environment,
                           std::vector<PrinterTargetMaker> makers, const PrinterWait& wait)
    : PrinterPorts(environment, ProcessWorkingDirectory(), std::move(makers), wait) {}

PrinterPorts::PrinterPorts(const std::vector<std::string>& environment,
                           const std::string& workingDirectory,
                           std::vector<PrinterTargetMaker> makers, const PrinterWait& wait) {
  for (int port = 1; port <= 2; ++port) {
    const std::string name = "LPT" + std::to_string(port);
    // Ports count from 1 and the arrays from 0: with QM4_LPT1 unset, settings_[0] becomes
    // "LPT1.PRN".
    settings_[port - 1] = Value(environment, "QM4_" + name, [&] { return name + ".PRN"; });
    targets_[port - 1] =
        OpenPrinterTarget(settings_[port - 1], environment, workingDirectory, makers, wait);
  }
}

PrinterTarget* PrinterPorts::Port(int port) {
  return port == 1 || port == 2 ? targets_[port - 1].get() : nullptr;
}

PrinterTarget& PrinterPorts::Target(int port) {
  PrinterTarget* const target = Port(port);
  if (!target) throw Failure(DosError::DeviceUnavailable, "LPT" + std::to_string(port));
  return *target;
}

// The old target is destroyed here, so a channel still open on it must be closed first. A null
// target leaves the port without a device: Target then throws and BiosStatus answers
// kPrinterNotSelected.
void PrinterPorts::SetPort(int port, std::unique_ptr<PrinterTarget> target) {
  if (port == 1 || port == 2) targets_[port - 1] = std::move(target);
}

std::string PrinterPorts::Setting(int port) const {
  return port == 1 || port == 2 ? settings_[port - 1] : std::string();
}

std::uint8_t PrinterPorts::BiosStatus(int biosPort) {
  PrinterTarget* target = Port(biosPort + 1);
  return target ? target->Status() : kPrinterNotSelected;
}

PrinterChannel::~PrinterChannel() {
  // An exception that left a destructor would terminate the program.
  try {
    Close();
  } catch (const Failure&) {
  } catch (const ProgramInterrupted&) {
    // The program is ending already, for the signal that ended this wait too.
  }
}

void PrinterChannel::Open(PrinterTarget& target, std::size_t bufferSize) {
  Close();
  target_ = &target;
  // With a size of 0 there would never be room, and the loop in Write would not end.
  bufferSize_ = bufferSize == 0 ? 1 : bufferSize;
  buffer_.clear();
}

void PrinterChannel::Write(std::string_view bytes) {
  if (!target_) throw Failure(DosError::BadFileNameOrNumber);
  while (!bytes.empty()) {
    // Room is at least 1, because a full buffer is flushed at once. With a size of 240 and 200
    // bytes held, a write of 100 adds 40, sends 240 and keeps 60.
    const std::size_t room = bufferSize_ - buffer_.size();
    buffer_ += bytes.substr(0, room);
    bytes.remove_prefix(std::min(room, bytes.size()));
    if (buffer_.size() == bufferSize_) Flush();
  }
}

void PrinterChannel::HintJob(const PrintJobHint& hint) {
  if (!target_) throw Failure(DosError::BadFileNameOrNumber);
  target_->HintJob(hint);
}

void PrinterChannel::Flush() {
  if (!target_) throw Failure(DosError::BadFileNameOrNumber);
  if (buffer_.empty()) return;
  // The buffer is emptied before the write, so bytes that failed are not sent again by a later
  // Flush or Close.
  const std::string bytes = std::move(buffer_);
  buffer_.clear();
  BeforeBlocking();
  target_->Write(bytes);
}

void PrinterChannel::EndJob() {
  Flush();
  BeforeBlocking();
  target_->EndJob();
}

void PrinterChannel::Close() {
  if (!target_) return;
  PrinterTarget* const target = target_;
  try {
    Flush();
  } catch (const Failure&) {
    // The job is ended even though its last bytes failed, and the flush's failure is passed on
    // unless EndJob throws its own.
    target_ = nullptr;
    BeforeBlocking();
    target->EndJob();
    throw;
  }
  // Cleared only after Flush, which needs it, but before EndJob, so that a throw there leaves the
  // channel closed.
  target_ = nullptr;
  BeforeBlocking();
  target->EndJob();
}

void PrinterChannel::BeforeBlocking() const {
  if (beforeBlocking_) beforeBlocking_();
}

}  // namespace quillmark
