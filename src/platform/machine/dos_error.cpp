#include "platform/machine/dos_error.h"

#include <cerrno>

#include "platform/machine/failure.h"

namespace quillmark {
namespace {

struct ErrnoFailure {
  int error;
  DosError dosError;
};
using enum DosError;
constexpr ErrnoFailure kErrnoFailures[] = {
    {ENOENT, FileNotFound},
    {ENOTDIR, PathNotFound},
    {EACCES, PermissionDenied},
    {EPERM, PermissionDenied},
    {EROFS, PermissionDenied},
    {ETXTBSY, PermissionDenied},
    {ENOSPC, DiskFull},
    {EDQUOT, DiskFull},
    {EFBIG, DiskFull},
    {EIO, DeviceIoError},
    {ENOMEDIUM, DiskNotReady},
    {ENXIO, DiskNotReady},
    {ENODEV, DiskNotReady},
    {EISDIR, PathFileAccessError},
    {EBUSY, PathFileAccessError},
    {ENAMETOOLONG, BadFileName},
    {EINVAL, BadFileName},
    {ELOOP, BadFileName},
    {EEXIST, FileAlreadyExists},
    {EMFILE, TooManyFiles},
    {ENFILE, TooManyFiles},
    {EPIPE, DeviceFault},
    {EMEDIUMTYPE, DiskMediaError},
};

}  // namespace

DosError DosErrorOfErrno(int error) {
  for (const ErrnoFailure& e : kErrnoFailures) {
    if (e.error == error) return e.dosError;
  }
  return DosError::DeviceIoError;
}

void ThrowHostError(int error, const std::string& path) {
  throw Failure(DosErrorOfErrno(error), path);
}

}  // namespace quillmark
