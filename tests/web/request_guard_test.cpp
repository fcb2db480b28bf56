/*
 * Checks the pieces that decide whether a request is accepted: the match of a host text against
 * the loopback names and a port, the comparison of two secrets, and tokens bound to both a session
 * and a key.
 */
#include "web/request_guard.h"

#include <gtest/gtest.h>

namespace quillmark {
namespace {

struct HostCase {
  const char* host;
  bool allowed;
};

TEST(LoopbackHost_TakesOnlyLoopbackNames, Cases) {
  const HostCase cases[] = {
      {"127.0.0.1:8080", true},
      {"127.0.0.1", true},
      {"[::1]:8080", true},
      {"[::1]", true},
      {"localhost:8080", true},
      {"LOCALHOST:8080", true},
      {"localhost", true},
      {"127.0.0.1:8081", false},
      {"evil.example:8080", false},
      {"localhost.evil.example:8080", false},
      {"127.0.0.1.nip.io:8080", false},
      {"", false},
      {"127.0.0.1:", false},
      {"127.0.0.1:08080", false},
      {"::1:8080", false},
      {"[::1]8080", false},
      {"localhost:8080 ", false},
      {"127.0.0.2:8080", false},
  };
  for (const HostCase& c : cases) {
    SCOPED_TRACE(c.host);
    EXPECT_EQ(LoopbackHost(c.host, 8080), c.allowed);
  }
}

TEST(SameSecret_ComparesWhole, Cases) {
  EXPECT_TRUE(SameSecret("abc123", "abc123"));
  EXPECT_FALSE(SameSecret("abc124", "abc123"));
  // A prefix must not match in either direction, so one text is a character short and the next a
  // character long.
  EXPECT_FALSE(SameSecret("abc12", "abc123"));
  EXPECT_FALSE(SameSecret("abc1234", "abc123"));
  EXPECT_FALSE(SameSecret("", "abc123"));
  EXPECT_TRUE(SameSecret("", ""));
}

TEST(SessionTokens_HoldOnlyForTheirSession, Cases) {
  const SessionTokens tokens("key one");
  const std::string token = tokens.TokenOf("session a");
  EXPECT_EQ(token.size(), 64u);
  EXPECT_TRUE(tokens.Carries("session a", token));
  EXPECT_FALSE(tokens.Carries("session b", token));
  EXPECT_FALSE(tokens.Carries("session a", ""));
  // The same session and token fail under another key, so a token depends on the key too.
  EXPECT_FALSE(SessionTokens("key two").Carries("session a", token));
  EXPECT_NE(RandomHex(16), RandomHex(16));
  // The argument is not the text length: 16 gives 32 hex digits, two for each unit asked for.
  EXPECT_EQ(RandomHex(16).size(), 32u);
}

}  // namespace
}  // namespace quillmark
