#pragma once
#include <string>
#include <string_view>

#include "platform/machine/host_fd.h"
#include "platform/printer/printer_target.h"
#include "platform/printer/printer_wait.h"

namespace quillmark {

// A printer reached through a host path, opened without blocking when a job starts and
// closed when it ends. A write waits while the printer takes nothing, up to the deadline of
// `wait` (see WriteWithin).
class PathPrinterTarget : public PrinterTarget {
 public:
  void Write(std::string_view bytes) override;
  void EndJob() override { output_.Close(); }

 protected:
  PathPrinterTarget(std::string path, bool append, PrinterWait wait)
      : path_(std::move(path)), append_(append), wait_(std::move(wait)) {}
  const std::string& path() const { return path_; }
  const PrinterWait& wait() const { return wait_; }
  // Opens the path for the job unless it is open already: 0, or the errno of the failed open
  // (ENXIO for a FIFO that nobody reads).
  int OpenForJob();

 private:
  std::string path_;
  bool append_;
  PrinterWait wait_;
  HostFd output_;
};

// A printer that is a file: every job is appended, nothing is ever truncated. Ready while the
// file can be written (it exists and is writable, or its directory exists and is). A FIFO is
// ready while something reads it: the status query opens it for the job, since opening and
// closing it again would end what its reader reads.
class FilePrinterTarget : public PathPrinterTarget {
 public:
  explicit FilePrinterTarget(std::string path, PrinterWait wait = {})
      : PathPrinterTarget(std::move(path), true, std::move(wait)) {}
  std::uint8_t Status() override;
};

// A printer device (/dev/usb/lp0, /dev/lp0): bytes are written as they come. The status is
// the device's LPGETSTATUS answer, asked on a descriptor opened without blocking, in the
// parallel or USB form by the device's driver; a character device without that query counts
// as ready.
class DevicePrinterTarget : public PathPrinterTarget {
 public:
  explicit DevicePrinterTarget(std::string path, PrinterWait wait = {})
      : PathPrinterTarget(std::move(path), false, std::move(wait)) {}
  std::uint8_t Status() override;
};

}  // namespace quillmark
