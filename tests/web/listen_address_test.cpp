/*
 * Checks how ListenAddresses turns an optional address-and-port text into the list of addresses to
 * listen on, or refuses it by throwing UsageError. One loop runs the whole table, and a row's
 * expected list decides which of the two outcomes is checked.
 */
#include "web/listen_address.h"

#include <gtest/gtest.h>

#include "cli/tool_errors.h"

namespace quillmark {
namespace {

struct ListenCase {
  std::optional<std::string> given;
  std::vector<std::string> shown;  // empty: refused
  bool loopback;
};

TEST(ListenAddresses_ReadAddrAndPort, Cases) {
  const ListenCase cases[] = {
      {std::nullopt, {"127.0.0.1", "[::1]"}, true},
      {"localhost:8080", {"127.0.0.1", "[::1]"}, true},
      {"127.0.0.1:0", {"127.0.0.1"}, true},
      {"127.1.2.3:80", {"127.1.2.3"}, true},
      {"[::1]:8080", {"[::1]"}, true},
      {"0.0.0.0:8080", {"0.0.0.0"}, false},
      {"192.168.1.5:8080", {"192.168.1.5"}, false},
      {"[::]:8080", {"[::]"}, false},
      {"127.0.0.1", {}, false},
      {"127.0.0.1:", {}, false},
      {"127.0.0.1:65536", {}, false},
      {"127.0.0.1:-1", {}, false},
      {"127.0.0.1:80x", {}, false},
      {"::1:8080", {}, false},
      {"example.com:8080", {}, false},
  };
  for (const ListenCase& c : cases) {
    SCOPED_TRACE(c.given.value_or("(none)"));
    // Refused rows end here, so their loopback value is never read.
    if (c.shown.empty()) {
      EXPECT_THROW(ListenAddresses(c.given), UsageError);
      continue;
    }
    const std::vector<ListenAddress> addresses = ListenAddresses(c.given);
    // A size mismatch must end the test here, because the loop below uses an index into addresses
    // to read c.shown as well.
    ASSERT_EQ(addresses.size(), c.shown.size());
    for (std::size_t i = 0; i < addresses.size(); ++i) {
      EXPECT_EQ(addresses[i].shown, c.shown[i]);
      EXPECT_EQ(addresses[i].loopback, c.loopback);
    }
  }
}

}  // namespace
}  // namespace quillmark
