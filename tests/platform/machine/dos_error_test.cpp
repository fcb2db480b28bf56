#include "platform/machine/dos_error.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/machine/failure.h"

namespace quillmark {
namespace {

TEST(FailureNumberOfErrno, MapsHostErrorsToDosNumbers) {
  struct Case {
    int error;
    int number;
  };
  for (const Case& c : {Case{ENOENT, 53}, Case{ENOTDIR, 76}, Case{EACCES, 70}, Case{EPERM, 70},
                        Case{EROFS, 70}, Case{ENOSPC, 61}, Case{EIO, 57}, Case{ENOMEDIUM, 71},
                        Case{ENXIO, 71}, Case{ENAMETOOLONG, 64}, Case{EINVAL, 64}, Case{EISDIR, 75},
                        Case{EPIPE, 25}, Case{EOVERFLOW, 57}}) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(FailureNumberOfErrno(c.error), c.number);
  }
}

TEST(ThrowHostError, CarriesNumberAndPath) {
  try {
    ThrowHostError(ENOSPC, "A:\\X");
    FAIL();
  } catch (const Failure& f) {
    EXPECT_EQ(f.number(), 61);
    EXPECT_EQ(f.path(), "A:\\X");
  }
}

}  // namespace
}  // namespace quillmark
