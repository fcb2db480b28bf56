#include "platform/machine/host_fd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace quillmark {
namespace {

// A write(2) stand-in that answers from a list: a count takes that many bytes (at most what
// is offered), a negative entry fails with that errno, and it takes everything once the list
// runs out.
struct ScriptedWrite {
  explicit ScriptedWrite(std::vector<long> script) : answers(std::move(script)) {}

  std::vector<long> answers;
  std::string written;
  std::size_t next = 0;

  long operator()(int, const char* data, std::size_t size) {
    const long answer = next < answers.size() ? answers[next++] : static_cast<long>(size);
    if (answer < 0) {
      errno = static_cast<int>(-answer);
      return -1;
    }
    const std::size_t taken = std::min(size, static_cast<std::size_t>(answer));
    written.append(data, taken);
    return static_cast<long>(taken);
  }
};

TEST(RetryInterrupted, CallsAgainOnlyAfterAnInterruption) {
  struct Case {
    const char* name;
    std::vector<long> answers;  // as ScriptedWrite's: a count, or a negative errno
    long result;
    int error;  // errno after a failed call
    std::size_t calls;
  };
  const Case cases[] = {
      {"done at once", {5}, 5, 0, 1},
      {"end of file", {0}, 0, 0, 1},
      {"interrupted twice", {-EINTR, -EINTR, 5}, 5, 0, 3},
      {"another failure", {-EAGAIN, 5}, -1, EAGAIN, 1},
      {"a failure after an interruption", {-EINTR, -EIO, 5}, -1, EIO, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedWrite write{c.answers};
    const long result = RetryInterrupted([&] { return write(7, "LABEL", 5); });
    EXPECT_EQ(result, c.result);
    if (result < 0) {
      EXPECT_EQ(errno, c.error);
    }
    EXPECT_EQ(write.next, c.calls);
  }
}

TEST(WriteAll, GoesOnAfterShortAndInterruptedWrites) {
  ScriptedWrite write{{3, -EINTR, 1, -EINTR}};
  EXPECT_EQ(WriteAll(7, "LABEL LINE\r\n", std::ref(write)), 0);
  EXPECT_EQ(write.written, "LABEL LINE\r\n");
}

TEST(WriteAll, ReportsTheErrnoOfAFailedWrite) {
  ScriptedWrite write{{4, -ENOSPC}};
  EXPECT_EQ(WriteAll(7, "LABEL LINE", std::ref(write)), ENOSPC);
  EXPECT_EQ(write.written, "LABE");
}

TEST(WriteAll, ReportsAWriteThatTookNothing) {
  ScriptedWrite write{{2, 0}};
  EXPECT_EQ(WriteAll(7, "LABEL", std::ref(write)), kWriteTookNothing);
}

TEST(WriteAll, WritesADescriptor) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const HostFd readEnd(ends[0]);
  HostFd writeEnd(ends[1]);
  EXPECT_EQ(WriteAll(writeEnd.get(), "through the pipe"), 0);
  writeEnd.Close();
  EXPECT_EQ(ReadAll(readEnd.get(), "pipe"), "through the pipe");
  EXPECT_EQ(WriteAll(writeEnd.get(), "closed"), EBADF);
}

}  // namespace
}  // namespace quillmark
