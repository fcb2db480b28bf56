/*
 * Checks how host errno values become DOS errors, first as a bare lookup and then as the Failure
 * thrown with a path.
 */
#include "platform/machine/dos_error.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/machine/failure.h"

namespace quillmark {
namespace {

TEST(DosErrorOfErrno, MapsHostErrorsToDosErrors) {
  using enum DosError;
  struct Case {
    int error;
    DosError dosError;
  };
  for (const Case& c :
       {Case{ENOENT, FileNotFound}, Case{ENOTDIR, PathNotFound}, Case{EACCES, PermissionDenied},
        Case{EPERM, PermissionDenied}, Case{EROFS, PermissionDenied}, Case{ENOSPC, DiskFull},
        Case{EIO, DeviceIoError}, Case{ENOMEDIUM, DiskNotReady}, Case{ENXIO, DiskNotReady},
        Case{ENAMETOOLONG, BadFileName}, Case{EINVAL, BadFileName},
        Case{EISDIR, PathFileAccessError}, Case{EPIPE, DeviceFault},
        Case{EOVERFLOW, DeviceIoError}}) {
    // Several errno values share one DosError, such as EACCES, EPERM and EROFS, so the trace gives
    // the errno that failed.
    SCOPED_TRACE(c.error);
    EXPECT_EQ(ErrorNumber(DosErrorOfErrno(c.error)), ErrorNumber(c.dosError));
  }
}

TEST(ThrowHostError, CarriesErrorNumberAndPath) {
  try {
    ThrowHostError(ENOSPC, "A:\\X");
    // Reached only if nothing was thrown; without it a normal return would pass unnoticed.
    FAIL();
  } catch (const Failure& f) {
    EXPECT_EQ(f.error(), DosError::DiskFull);
    EXPECT_EQ(f.number(), 61);
    EXPECT_EQ(f.path(), "A:\\X");
  }
}

}  // namespace
}  // namespace quillmark
