/*
 * Pins the number and wording that a DosError gives a Failure.
 */
#include "platform/machine/failure.h"

#include <gtest/gtest.h>

namespace quillmark {
namespace {

TEST(Failure, NamesItsErrorAndPath) {
  const Failure failure(DosError::DiskNotReady, "B:\\ZZ.ZZ");
  EXPECT_EQ(failure.number(), 71);
  EXPECT_STREQ(failure.what(), "error 71 (Disk not ready) B:\\ZZ.ZZ");
}

TEST(FailureText, NamesKnownErrorsAndNoOthers) {
  EXPECT_STREQ(FailureText(DosError::InputPastEnd), "Input past end of file");
  // The cast makes a DosError without a name, which gets the fallback text, not null.
  EXPECT_STREQ(FailureText(static_cast<DosError>(99)), "Unprintable error");
}

}  // namespace
}  // namespace quillmark
