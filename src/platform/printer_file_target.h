#pragma once
#include <string>
#include <string_view>

#include "platform/host_fd.h"
#include "platform/printer_target.h"

namespace quillmark {

// A printer that is a file: every job is appended, nothing is ever truncated. Ready while the
// file can be written (it exists and is writable, or its directory exists and is).
class FilePrinterTarget : public PrinterTarget {
 public:
  explicit FilePrinterTarget(std::string path) : path_(std::move(path)) {}

  std::uint8_t Status() override;
  void Write(std::string_view bytes) override;
  void EndJob() override { output_.Close(); }

 private:
  std::string path_;
  HostFd output_;
};

// A printer device (/dev/usb/lp0, /dev/lp0): bytes are written as they come. The status is
// the device's LPGETSTATUS answer, asked on a descriptor opened without blocking, in the
// parallel or USB form by the device's driver; a character device without that query counts
// as ready.
class DevicePrinterTarget : public PrinterTarget {
 public:
  explicit DevicePrinterTarget(std::string path) : path_(std::move(path)) {}

  std::uint8_t Status() override;
  void Write(std::string_view bytes) override;
  void EndJob() override { output_.Close(); }

 private:
  std::string path_;
  HostFd output_;
};

// Writes all of `bytes` to a printer's descriptor. Throws Failure 57 on an I/O error, 25
// (device fault) on any other failure, a closed pipe included.
void WriteToPrinter(int fd, std::string_view bytes);

}  // namespace quillmark
