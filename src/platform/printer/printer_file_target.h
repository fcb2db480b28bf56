#pragma once
#include <string>
#include <string_view>

#include "platform/machine/host_fd.h"
#include "platform/printer/printer_target.h"

namespace quillmark {

// A printer reached through a host path, opened when a job starts and closed when it ends.
class PathPrinterTarget : public PrinterTarget {
 public:
  void Write(std::string_view bytes) override;
  void EndJob() override { output_.Close(); }

 protected:
  PathPrinterTarget(std::string path, bool append) : path_(std::move(path)), append_(append) {}
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  bool append_;
  HostFd output_;
};

// A printer that is a file: every job is appended, nothing is ever truncated. Ready while the
// file can be written (it exists and is writable, or its directory exists and is).
class FilePrinterTarget : public PathPrinterTarget {
 public:
  explicit FilePrinterTarget(std::string path) : PathPrinterTarget(std::move(path), true) {}
  std::uint8_t Status() override;
};

// A printer device (/dev/usb/lp0, /dev/lp0): bytes are written as they come. The status is
// the device's LPGETSTATUS answer, asked on a descriptor opened without blocking, in the
// parallel or USB form by the device's driver; a character device without that query counts
// as ready.
class DevicePrinterTarget : public PathPrinterTarget {
 public:
  explicit DevicePrinterTarget(std::string path) : PathPrinterTarget(std::move(path), false) {}
  std::uint8_t Status() override;
};

// Writes all of `bytes` to a printer's descriptor. Throws Failure 57 on an I/O error, 25
// (device fault) on any other failure, a closed pipe included.
void WriteToPrinter(int fd, std::string_view bytes);

}  // namespace quillmark
