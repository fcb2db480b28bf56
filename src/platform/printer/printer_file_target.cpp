/*
 * Sends print jobs to a host path (a file, a FIFO or a printer device) and answers the BIOS status
 * query for it. The first write of a job opens the path, later writes reuse that descriptor, and
 * ending the job closes it. The status query of a FIFO shares the job's descriptor, while that of
 * a device opens its own.
 */
#include "platform/printer/printer_file_target.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>

namespace quillmark {
namespace {

constexpr unsigned kUsbPrinterMajor = 180;  // the usblp driver's character devices

}  // namespace

int PathPrinterTarget::OpenForJob() {
  if (output_) return 0;
  // Without append_ there is no O_CREAT, so a missing device is an error and not a new file.
  output_ = HostFd(::open(
      path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | (append_ ? O_CREAT | O_APPEND : 0), 0666));
  return output_ ? 0 : errno;
}

void PathPrinterTarget::Write(std::string_view bytes) {
  if (const int error = OpenForJob()) ThrowPrinterError(error);
  WriteWithin(output_.get(), bytes, wait_);
}

std::uint8_t FilePrinterTarget::Status() {
  const std::string& file = path();
  struct stat fifo {};
  if (::stat(file.c_str(), &fifo) == 0 && S_ISFIFO(fifo.st_mode)) {
    return OpenForJob() == 0 ? kPrinterReady : kPrinterUnusable;
  }
  if (::access(file.c_str(), F_OK) == 0) {
    return ::access(file.c_str(), W_OK) == 0 ? kPrinterReady : kPrinterUnusable;
  }
  const std::size_t slash = file.rfind('/');
  // For "/out.prn" the slash is at 0 and substr would give an empty name, hence "/".
  const std::string directory = slash == 0 ? "/" : file.substr(0, slash);
  struct stat st {};
  // Creating a file takes both write and search permission on its directory.
  const bool writable = ::stat(directory.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
                        ::access(directory.c_str(), W_OK | X_OK) == 0;
  return writable ? kPrinterReady : kPrinterUnusable;
}

std::uint8_t DevicePrinterTarget::Status() {
  HostFd fd(::open(path().c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat st {};
  if (!fd || ::fstat(fd.get(), &st) != 0) return kPrinterUnusable;
  int status = 0;
  if (::ioctl(fd.get(), LPGETSTATUS, &status) != 0) {
    return errno == ENOTTY || errno == EINVAL ? kPrinterReady : kPrinterUnusable;
  }
  return major(st.st_rdev) == kUsbPrinterMajor ? UsbBiosStatus(status) : ParallelBiosStatus(status);
}

}  // namespace quillmark
